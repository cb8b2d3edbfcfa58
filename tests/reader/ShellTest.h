#pragma once
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/Clock.h"
#include "foundation/options/CurrentOptions.h"
#include "foundation/users/CurrentPrefs.h"
#include "foundation/stores/FilterOptions.h"
#include "foundation/users/GlobalOptions.h"
#include "reader/keys/KeyMapping.h"
#include "foundation/users/LeafAdmin.h"
#include "reader/app/LeafControl.h"
#include "reader/app/LeafWindow.h"
#include "reader/app/LoginPanel.h"
#include "platform/NotificationCenter.h"
#include "platform/PacingTimer.h"
#include "platform/ScriptedSpeech.h"
#include "reader/pacing/TTS.h"
#include "TestSupport.h"

// The program's window and controller on a fresh data folder: every settings
// singleton starts empty, speech is scripted, the pacing runs on a fake clock,
// and the window frame is kept in a folder of the test's own.
class ShellTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        ASSERT_TRUE(m_settings.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
        resetSingletons();
        TTS::instance().setBackendFactory(
            [this] {
                auto b = std::make_unique<platform::ScriptedSpeechBackend>();
                speech = b.get();
                return b;
            },
            &clock);
        clock.now_us = 1000000000;
        platform::Clock::setInstance(&clock);
        LeafControl::resetTipShownForTesting();
        for (const char* folder : {"Tests", "CustomOptions3", "Library"})
            QDir().mkpath(QString::fromStdString(data() + folder));
    }

    void TearDown() override
    {
        qDeleteAll(m_pollers.children());
        control.reset();
        window.reset();
        platform::Clock::setInstance(nullptr);
        resetSingletons();
        TTS::instance().resetForTesting();
        DataFolderTest::TearDown();
    }

    static void resetSingletons()
    {
        LeafAdmin::instance().resetForTesting();
        CurrentOptions::instance().resetForTesting();
        CurrentPrefs::instance().resetForTesting();
        KeyMapping::instance().resetForTesting();
        GlobalOptions::instance().resetForTesting();
        FilterOptions::instance().resetForTesting();
    }

    // The window with its strips and the controller, as the program makes them.
    void makeProgram()
    {
        auto fake = std::make_unique<platform::FakePacingTimer>(clock);
        timer = fake.get();
        window = std::make_unique<LeafWindow>(std::move(fake));
        window->awakeFromNib();
        control = std::make_unique<LeafControl>(window.get());
    }

    // Thirty tests in the first built-in set, so start-up unpacks nothing.
    void fillFirstTestSet()
    {
        for (int i = 0; i < 30; ++i) {
            const std::string name = "Tests/# Comprehension Test Set 1/Story " + std::to_string(i);
            writeFile(name + ".sty", "A story.\r");
            writeFile(name + ".tst", "A quiz.\r");
        }
    }

    // Runs action on the next modal panel of type Panel once it is up; with
    // every, on each one that comes up until the test ends.
    template <class Panel>
    void whenModal(std::function<void(Panel&)> action, bool every = false)
    {
        auto* poll = new QTimer(&m_pollers);
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, [poll, action, every] {
            if (auto* panel = qobject_cast<Panel*>(QApplication::activeModalWidget())) {
                if (!every)
                    poll->stop();
                action(*panel);
            }
        });
        poll->start();
    }

    // Logs on through the panel: the name and the password, typed twice when asked.
    void whenLogonAs(const QString& name, const QString& password)
    {
        whenModal<LoginPanel>([name, password](LoginPanel& panel) {
            panel.mUserNameText->setText(name);
            panel.UserNameEdit();
            panel.mPasswordText->setText(password);
            panel.mPasswordAgainEdit->setText(password);
            panel.StartButton();
            if (panel.isVisible())
                panel.StartButton();
        });
    }

    void whenLogonQuits()
    {
        whenModal<LoginPanel>([](LoginPanel& panel) { panel.QuitButton(); });
    }

    std::string userFile(const std::string& user, const std::string& file) const
    {
        return "Users/" + user + "/" + file;
    }

    platform::FakeClock clock;
    platform::ScriptedSpeechBackend* speech = nullptr;
    platform::FakePacingTimer* timer = nullptr;
    std::unique_ptr<LeafWindow> window;
    std::unique_ptr<LeafControl> control;

private:
    QTemporaryDir m_settings;
    QObject m_pollers;
};
