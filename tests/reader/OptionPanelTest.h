#pragma once
#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "foundation/options/CurrentOptions.h"
#include "foundation/users/LeafAdmin.h"
#include "platform/NotificationCenter.h"
#include "foundation/options/OptionsRec.h"
#include "foundation/options/StandardOptions.h"
#include "TestSupport.h"

// The reading-option panels' tests: the user "Ann" logged on with the default
// options, every notification the panels post recorded.
class OptionPanelTest : public testsupport::DataFolderTest {
protected:
    struct Post {
        std::string name;
        platform::NoteObject object;
    };

    void SetUp() override
    {
        DataFolderTest::SetUp();
        LeafAdmin::instance().resetForTesting();
        CurrentOptions::instance().resetForTesting();
        ASSERT_TRUE(LeafAdmin::instance().createUsersDirectory());
        LeafAdmin::instance().setTheUser("Ann");
        ASSERT_TRUE(LeafAdmin::instance().validUser());
        ASSERT_TRUE(CurrentOptions::instance().loadOptionsFile());
        for (const char* name : {"OptionsUpdateNotification", "FineTuneOnNotification", "TargetSpeedUnitNotification",
                                 "TargetSpeedLimitsNotification", "UpdateTargetSpeedNotification",
                                 "DisplayRecommendationNotification", "ScreenSizeUpdateNotification"})
            platform::NotificationCenter::instance().addObserver(
                name, [this, name](const platform::NoteObject& o) { posts.push_back({name, o}); });
    }
    void TearDown() override
    {
        CurrentOptions::instance().resetForTesting();
        LeafAdmin::instance().resetForTesting();
        DataFolderTest::TearDown();
    }

    // The options as the user's file holds them.
    OptionsRec fileOptions() const
    {
        const std::string bytes = readFile("Users/Ann/options");
        OptionsRec rec;
        EXPECT_TRUE(decodeOptionsRec(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), rec));
        return rec;
    }
    std::string fileBytes() const { return readFile("Users/Ann/options"); }
    // Changes the current options (and their file) before a panel opens.
    static void store(const std::function<void(OptionsRec&)>& change)
    {
        OptionsRec rec;
        CurrentOptions::instance().getOptions(&rec);
        change(rec);
        CurrentOptions::instance().setOptions(&rec);
    }
    // A run that ended by Cancel: the panel says so, the file holds what it
    // held before, and nothing was posted.
    template <class Panel>
    void expectCanceledAndNothingStored(int result, const Panel& panel, const std::string& before) const
    {
        EXPECT_EQ(result, QDialog::Rejected);
        EXPECT_TRUE(panel.canceled());
        EXPECT_EQ(fileBytes(), before);
        EXPECT_TRUE(posts.empty());
    }
    std::vector<std::string> postNames() const
    {
        std::vector<std::string> names;
        for (const Post& p : posts)
            names.push_back(p.name);
        return names;
    }

    static QPushButton* button(QWidget& panel, const QString& title)
    {
        for (QPushButton* b : panel.findChildren<QPushButton*>())
            if (b->text() == title && b->window() == &panel) // not a button of a sheet or chooser
                return b;
        ADD_FAILURE() << "no button " << title.toStdString();
        return nullptr;
    }
    // Clicks near the left end, where a check box or radio button's mark is
    // (its middle may lie past a short title).
    static void click(QAbstractButton* b)
    {
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(std::min(10, b->width() / 2), b->height() / 2));
    }
    static void clickRow(QListWidget* list, int row, bool twice = false)
    {
        const QPoint at = list->visualItemRect(list->item(row)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        if (twice) // the second press of a double click
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    }
    // Types into a field as a user does, then leaves it with Tab (which ends
    // the editing and runs the field's action).
    static void typeInto(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Tab);
    }
    // Shows the panel as the modal run would, so clicks reach laid-out controls.
    static void showPanel(QDialog& panel)
    {
        panel.show();
        panel.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    }
    // Runs the panel modally; once it is up, during runs the test's steps
    // (which end with the click that closes it). Returns exec's result.
    static int runModal(QDialog& panel, const std::function<void()>& during)
    {
        QTimer::singleShot(0, &panel, during);
        // A run the steps failed to end becomes a failure, not a hang.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, &panel, [&panel] {
            ADD_FAILURE() << "the modal run did not end";
            panel.done(-1);
        });
        watchdog.start(10000);
        return panel.exec();
    }
    // A picture of the widget for a person to look at.
    static void picture(QWidget& w, const std::string& name)
    {
        w.adjustSize();
        EXPECT_TRUE(w.grab().save(QString::fromStdString(testsupport::outputDir() + name + ".png")));
    }

    std::vector<Post> posts;
};
