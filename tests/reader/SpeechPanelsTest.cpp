/*
 * Runs the speech speed and voice panels against a scripted speech backend and a real user folder.
 * Values are put into the options or prefs, initialize() loads them into the widgets, and OK,
 * Cancel or the default buttons are then pressed. The outcome is checked in three places: the
 * stored files read again, the count of posted notifications, and the voice the backend was last
 * asked to speak with. The options, the prefs and the speech object are shared singletons, so the
 * fixture resets them before and after a test.
 */
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Clock.h"
#include "foundation/options/CurrentOptions.h"
#include "foundation/users/CurrentPrefs.h"
#include "foundation/users/LeafAdmin.h"
#include "platform/NotificationCenter.h"
#include "platform/ScriptedSpeech.h"
#include "reader/pacing/TTS.h"
#include "TestSupport.h"
#include "reader/panels/TextToSpeechSpeedPanel.h"
#include "reader/panels/TextToSpeechVoicePanel.h"

#include <algorithm>

using platform::ScriptedSpeechBackend;

namespace {

constexpr int kMeow = platform::kVoiceCreatorMeow;
using Pair = std::pair<int64_t, int64_t>;

class SpeechPanelsTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        LeafAdmin::instance().resetForTesting();
        CurrentOptions::instance().resetForTesting();
        CurrentPrefs::instance().resetForTesting();
        ASSERT_TRUE(LeafAdmin::instance().createUsersDirectory());
        // The user is chosen before the options and prefs are loaded. A failed ASSERT in SetUp
        // keeps the test body from running on half-made state.
        LeafAdmin::instance().setTheUser("Ann");
        ASSERT_TRUE(LeafAdmin::instance().validUser());
        ASSERT_TRUE(CurrentOptions::instance().loadOptionsFile());
        CurrentPrefs::instance().loadPrefsFileForUser("Ann");

        TTS::instance().resetForTesting();
        // The factory runs during initSpeech() and reads noVoices and voicesOutOfOrder at that
        // moment, so a test that changes a flag must call initSpeech() again. The backend is
        // handed over to the caller; the fixture keeps a plain pointer, renewed at each run of the
        // factory, to read what was spoken.
        TTS::instance().setBackendFactory(
            [this] {
                auto b = std::make_unique<ScriptedSpeechBackend>();
                if (noVoices)
                    b->voiceList.clear();
                if (voicesOutOfOrder)
                    std::reverse(b->voiceList.begin(), b->voiceList.end());
                backend = b.get();
                return b;
            },
            &clock);
        TTS::instance().initSpeech();

        platform::NotificationCenter::instance().addObserver("UpdateTargetSpeedNotification",
                                                            [this](const platform::NoteObject&) { ++posted; });
    }
    void TearDown() override
    {
        // Speech goes first, while the clock and the fixture that its factory refers to still
        // exist.
        TTS::instance().resetForTesting();
        CurrentPrefs::instance().resetForTesting();
        CurrentOptions::instance().resetForTesting();
        LeafAdmin::instance().resetForTesting();
        DataFolderTest::TearDown();
    }

    bool voicesOutOfOrder = false;

    static int storedStep()
    {
        OptionsRec rec;
        CurrentOptions::instance().getOptions(&rec);
        return rec.speechSpeed;
    }
    static void storeStep(int step)
    {
        OptionsRec rec;
        // The whole record is read before one field is changed, so the other options are written
        // back as they were.
        CurrentOptions::instance().getOptions(&rec);
        rec.speechSpeed = step;
        CurrentOptions::instance().setOptions(&rec);
    }
    // What the files hold, read afresh.
    static int fileStep()
    {
        // Drops the options in memory first, so the step can come from the file alone. The
        // reloaded options stay in place afterwards.
        CurrentOptions::instance().resetForTesting();
        EXPECT_TRUE(CurrentOptions::instance().loadOptionsFile());
        return storedStep();
    }
    static std::pair<int64_t, int64_t> fileVoice()
    {
        CurrentPrefs::instance().loadPrefsFileForUser("Ann");
        return {CurrentPrefs::instance().intValue("VoiceCreator"), CurrentPrefs::instance().intValue("VoiceID")};
    }
    static void storeVoice(int creator, int voiceID)
    {
        CurrentPrefs::instance().setIntValueForKey(creator, "VoiceCreator");
        CurrentPrefs::instance().setIntValueForKey(voiceID, "VoiceID");
    }
    static QPushButton* button(QWidget& panel, const QString& title)
    {
        for (QPushButton* b : panel.findChildren<QPushButton*>())
            if (b->text() == title)
                return b;
        ADD_FAILURE() << "no button " << title.toStdString();
        return nullptr;
    }
    // Runs the panel modally and clicks the button once it is up.
    static int runAndClick(QDialog& panel, const QString& title)
    {
        QPushButton* b = button(panel, title);
        // The click is queued before exec(), which blocks, and is delivered by the event loop that
        // exec() starts. The button is the timer's context object, so the click is dropped if the
        // button is gone.
        QTimer::singleShot(0, b, [b] { QTest::mouseClick(b, Qt::LeftButton); });
        return panel.exec();
    }
    // The voice the channel speaks with now.
    std::string channelVoice()
    {
        // Speaks one byte and stops, so the newest utterance carries the channel's present voice.
        // This adds an utterance, which a caller may then inspect for its rate as well.
        const std::string text = "x";
        TTS::instance().startSpeakingWithBufferAndLength(reinterpret_cast<const unsigned char*>(text.data()), 1);
        TTS::instance().stopSpeaking();
        return backend->utterances().back().voice;
    }

    platform::FakeClock clock;
    ScriptedSpeechBackend* backend = nullptr;
    bool noVoices = false;
    int posted = 0;
};

TEST_F(SpeechPanelsTest, SpeedPanelShowsTheStoredStepAndOKStoresTheSliderAndPosts)
{
    storeStep(15);
    TextToSpeechSpeedPanel panel;
    panel.initialize();
    EXPECT_EQ(panel.mSpeechSpeedSlider->value(), 15);
    EXPECT_EQ(panel.mSpeechSpeedTxt->text(), "15");
    EXPECT_TRUE(panel.canceled());

    panel.mSpeechSpeedSlider->setValue(19);
    EXPECT_EQ(panel.mSpeechSpeedTxt->text(), "19");
    QTest::mouseClick(button(panel, "Default"), Qt::LeftButton);
    EXPECT_EQ(panel.mSpeechSpeedSlider->value(), 11);
    EXPECT_EQ(panel.mSpeechSpeedTxt->text(), "11");
    // Moved away from the default again, so the stored 18 can come neither from the old step 15
    // nor from the Default button's 11.
    panel.mSpeechSpeedSlider->setValue(18);

    EXPECT_EQ(runAndClick(panel, "OK"), QDialog::Accepted);
    EXPECT_FALSE(panel.canceled());
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(fileStep(), 18);
    EXPECT_EQ(channelVoice(), "en-US");
    EXPECT_EQ(backend->utterances().back().rate, 175) << "the new step waits for the next run's setSpeed";
}

TEST_F(SpeechPanelsTest, SpeedPanelCancelStoresAndPostsNothing)
{
    storeStep(7);
    TextToSpeechSpeedPanel panel;
    panel.initialize();
    panel.mSpeechSpeedSlider->setValue(20);
    EXPECT_EQ(runAndClick(panel, "Cancel"), QDialog::Rejected);
    EXPECT_TRUE(panel.canceled());
    EXPECT_EQ(posted, 0);
    EXPECT_EQ(fileStep(), 7);
}

TEST_F(SpeechPanelsTest, VoicePanelListsTheVoicesAndSelectsTheStoredOneOrTheFirst)
{
    storeVoice(kMeow, 4711);
    TextToSpeechVoicePanel panel;
    panel.initialize();
    ASSERT_EQ(panel.mSetNameMenu->count(), 4);
    EXPECT_EQ(panel.mSetNameMenu->itemText(0), "English (America)");
    EXPECT_EQ(panel.mSetNameMenu->itemText(3), "Other English");
    EXPECT_EQ(panel.mSetNameMenu->currentIndex(), 2);

    storeVoice(ScriptedSpeechBackend::kOtherCreator, 4711); // no longer installed
    panel.initialize();
    EXPECT_EQ(panel.mSetNameMenu->count(), 4) << "the menu is refilled, not added to";
    EXPECT_EQ(panel.mSetNameMenu->currentIndex(), 0);

    // Creator and ID must both match: ID 201 also belongs to item 0 under kMeow, so a search by ID
    // alone would stop there.
    panel.setVoiceCreatorAndID(ScriptedSpeechBackend::kOtherCreator, 201);
    EXPECT_EQ(panel.mSetNameMenu->currentIndex(), 3);
    panel.setVoiceCreatorAndID(kMeow, 12345);
    EXPECT_EQ(panel.mSetNameMenu->currentIndex(), 3) << "no match: the selection stays";
}

TEST_F(SpeechPanelsTest, VoicePanelListsTheVoicesByName)
{
    // Installed last to first: the menu still reads in order of the names,
    // and each item stands for its own voice.
    voicesOutOfOrder = true;
    // Builds a new backend, this time with the list reversed.
    TTS::instance().initSpeech();
    storeVoice(kMeow, 200);
    TextToSpeechVoicePanel panel;
    panel.initialize();
    QStringList names;
    for (int i = 0; i < panel.mSetNameMenu->count(); ++i)
        names << panel.mSetNameMenu->itemText(i);
    EXPECT_EQ(names, (QStringList{"English (America)", "English (Great Britain)", "German", "Other English"}));
    EXPECT_EQ(panel.mSetNameMenu->currentText(), "English (Great Britain)");
    // Row 2 is German, ID 4711. In the reversed installed list position 2 is the British voice, ID
    // 200, so a panel that used the menu row as an index into that list would store the wrong one.
    panel.mSetNameMenu->setCurrentIndex(2);
    panel.OKButton();
    EXPECT_EQ(fileVoice(), Pair(kMeow, 4711));
    EXPECT_EQ(channelVoice(), "de");
    panel.initialize();
    QTest::mouseClick(button(panel, "Reset"), Qt::LeftButton);
    EXPECT_EQ(panel.mSetNameMenu->currentText(), "English (America)");
}

TEST_F(SpeechPanelsTest, VoicePanelResetSelectsTheDefaultVoiceAndAppliesNothing)
{
    storeVoice(kMeow, 200);
    // File and channel both start with voice 200, so that a change to either by Reset would show.
    TTS::instance().setVoiceCreatorAndID(kMeow, 200);
    TextToSpeechVoicePanel panel;
    panel.initialize();
    EXPECT_EQ(panel.mSetNameMenu->currentIndex(), 1);
    QTest::mouseClick(button(panel, "Reset"), Qt::LeftButton);
    EXPECT_EQ(panel.mSetNameMenu->currentIndex(), 0);
    EXPECT_EQ(fileVoice(), Pair(kMeow, 200));
    EXPECT_EQ(channelVoice(), "en-GB");
}

TEST_F(SpeechPanelsTest, VoicePanelOKAppliesAndStoresTheSelectedVoiceEvenWhenUnchanged)
{
    storeVoice(kMeow, 201);
    TextToSpeechVoicePanel panel;
    panel.initialize();
    EXPECT_EQ(panel.mSetNameMenu->currentIndex(), 0);
    // With the file gone, the pair can be read back only if OK writes it, although the selection
    // has not changed.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(data() + "Users/Ann/prefs")));
    EXPECT_EQ(runAndClick(panel, "OK"), QDialog::Accepted);
    EXPECT_FALSE(panel.canceled());
    EXPECT_EQ(fileVoice(), Pair(kMeow, 201)) << "written again";

    panel.initialize();
    panel.mSetNameMenu->setCurrentIndex(3);
    panel.OKButton();
    EXPECT_EQ(fileVoice(), Pair(ScriptedSpeechBackend::kOtherCreator, 201));
    EXPECT_EQ(channelVoice(), "other/en");
}

TEST_F(SpeechPanelsTest, VoicePanelCancelKeepsTheVoice)
{
    storeVoice(kMeow, 201);
    TextToSpeechVoicePanel panel;
    panel.initialize();
    // Selects German without confirming it; the channel must still speak with the voice it had
    // before the panel opened.
    panel.mSetNameMenu->setCurrentIndex(2);
    EXPECT_EQ(runAndClick(panel, "Cancel"), QDialog::Rejected);
    EXPECT_TRUE(panel.canceled());
    EXPECT_EQ(fileVoice(), Pair(kMeow, 201));
    EXPECT_EQ(channelVoice(), "en-US");
}

TEST_F(SpeechPanelsTest, VoicePanelWithNoVoicesInstalledClosesOnOKAndStoresNothing)
{
    noVoices = true;
    // The empty list takes effect with this new backend. Reset and OK must then cope with a menu
    // that has no current item, and the stored pair stays.
    TTS::instance().initSpeech();
    storeVoice(kMeow, 200);
    TextToSpeechVoicePanel panel;
    panel.initialize();
    EXPECT_EQ(panel.mSetNameMenu->count(), 0);
    panel.ResetButton();
    EXPECT_EQ(runAndClick(panel, "OK"), QDialog::Accepted);
    EXPECT_EQ(fileVoice(), Pair(kMeow, 200));
}

} // namespace
