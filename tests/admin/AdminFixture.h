#pragma once
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "admin/panels/AdminPanel.h"
#include "foundation/options/CurrentOptions.h"
#include "foundation/stores/FilterOptions.h"
#include "foundation/users/CurrentPrefs.h"
#include "foundation/users/Classes.h"
#include "foundation/users/GlobalOptions.h"
#include "foundation/users/LeafAdmin.h"
#include "platform/StringTables.h"
#include "TestSupport.h"

// The administrator's panels on a fresh data folder: "Admin" logged on,
// the users named by users() made, alerts answered by the script.
class AdminTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        resetSettings();
        ASSERT_TRUE(LeafAdmin::instance().createUsersDirectory());
        for (const std::string& user : users())
            ASSERT_TRUE(LeafAdmin::instance().createDirectoryForUser(user)) << user;
        logOn("Admin");
    }
    void TearDown() override
    {
        adminui::setFileScript({});
        resetSettings();
        DataFolderTest::TearDown();
    }
    virtual std::vector<std::string> users() const { return {}; }

    static void resetSettings()
    {
        LeafAdmin::instance().resetForTesting();
        GlobalOptions::instance().resetForTesting();
        CurrentPrefs::instance().resetForTesting();
        CurrentOptions::instance().resetForTesting();
        FilterOptions::instance().resetForTesting();
    }
    void logOn(const std::string& user)
    {
        ASSERT_TRUE(LeafAdmin::instance().setTheUser(user));
        CurrentPrefs::instance().loadPrefsFileForUser(user);
        FilterOptions::instance().userChanged();
    }

    static QString error(const char* key) { return platform::StringTables::text("Error", key); }
    static QString display(const char* key) { return platform::StringTables::text("Display", key); }
    // The texts of the alerts shown so far, then forgets them.
    std::vector<QString> shownTexts()
    {
        std::vector<QString> out;
        for (const auto& a : alerts.shown)
            out.push_back(a.text);
        alerts.shown.clear();
        return out;
    }
    // Answers for the next alerts: 0 the first button (Yes, Replace), 1 the
    // second (No, Do Not Replace), 2 the third (Replace All).
    void answer(std::vector<int> a) { alerts.answers = std::move(a); }

    // Runs the panel modally; once it is up, during runs (and must end it).
    static int runModal(QDialog& panel, const std::function<void()>& during)
    {
        QTimer::singleShot(0, &panel, during);
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, &panel, [&panel] {
            ADD_FAILURE() << "the modal run did not end";
            panel.done(-1);
        });
        watchdog.start(10000);
        return panel.exec();
    }
    // The names a table shows.
    static QStringList rows(const adminui::NameTable* t)
    {
        QStringList out;
        for (int i = 0; i < t->count(); ++i)
            out << t->item(i)->text();
        return out;
    }
    // The classes as "name:user,user|name:", from an object or from the file.
    static std::string classShape(const Classes& c)
    {
        std::string out;
        for (int i = 0; i < c.count(); ++i) {
            out += (i ? "|" : "") + c.getClassNameAtIndex(i).toStdString() + ":";
            for (int u = 0; u < c.userCountAtClassIndex(i); ++u)
                out += (u ? "," : "") + c.getUserAtIndexForClassAtIndex(u, i).toStdString();
        }
        return out;
    }
    static std::string classShape() { return classShape(Classes()); }
    // The modal panel up now, of that class.
    template <class Panel>
    static Panel* modal()
    {
        return qobject_cast<Panel*>(QApplication::activeModalWidget());
    }
};
