#include "reader/app/LeafWindow.h"

#include "../foundation/UserStoreTest.h"
#include "reader/panels/BookMarkPanels.h"
#include "foundation/stores/BookMarks.h"
#include "platform/Clock.h"
#include "foundation/options/CurrentOptions.h"
#include "foundation/users/CurrentPrefs.h"
#include "reader/views/MainViewExpert.h"
#include "platform/NotificationCenter.h"
#include "platform/PacingTimer.h"
#include "foundation/options/StandardOptions.h"
#include "platform/StringTables.h"
#include "reader/pacing/TTS.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The main window wired to the notifications of the strips and the keyboard
// map, its bookmark commands through the panels (run modally, offscreen), the
// reading time across a change of user, and one spoken run through espeak-ng.

namespace {

using platform::NoteObject;

char* copyOf(const std::string& text)
{
    char* buffer = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = 0;
    return buffer;
}

// Counts the paint events a widget has had (and the paint requests a window has had).
class PaintCounter : public QObject {
public:
    int paints = 0;
    int requests = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        if (event->type() == QEvent::UpdateRequest)
            ++requests;
        return false;
    }
};

class LeafWindowTest : public UserStoreTest {
protected:
    void SetUp() override
    {
        UserStoreTest::SetUp();
        CurrentPrefs::instance().resetForTesting();
        CurrentPrefs::instance().loadPrefsFileForUser("Ann");
        CurrentOptions::instance().resetForTesting();
        options.speed = 300; // 200 ms a word
        options.font.margin = 1900;
        options.font.size = 12;
        options.displayMode.modeOptNum = 1;
        options.burst.burstType = 1;
        options.burst.burstNum = 2;
        CurrentOptions::instance().setOptions(&options);
        clock.now_us = 5000000000;
        platform::Clock::setInstance(&clock);
    }
    void TearDown() override
    {
        window.reset();
        TTS::instance().resetForTesting();
        platform::Clock::setInstance(nullptr);
        CurrentOptions::instance().resetForTesting();
        CurrentPrefs::instance().resetForTesting();
        UserStoreTest::TearDown();
    }

    // A window on the fake clock and timer, measuring every byte 10 wide.
    LeafWindow& makeWindow()
    {
        auto t = std::make_unique<platform::FakePacingTimer>(clock);
        timer = t.get();
        window = std::make_unique<LeafWindow>(std::move(t));
        engine().setTextMeasure(std::make_unique<FixedTextMeasure>(10, 10, 20));
        engine().setViewSize(2000, 500);
        return *window;
    }
    ReadingEngine& engine() { return window->mainView()->engine(); }
    std::string onScreen() { return engine().numLines() ? std::string(engine().line(0)) : std::string(); }
    void load(const std::string& text, const QString& path = QStringLiteral("/texts/story.txt"), int position = 0)
    {
        window->loadTextBufferAndSizeFromFileAtPosition(copyOf(text), static_cast<int32_t>(text.size()), path,
                                                        position);
    }
    void post(const char* name) { platform::NotificationCenter::instance().post(name); }
    // Runs f once the next modal panel is up.
    template <class Panel>
    void whenModal(std::function<void(Panel&)> f)
    {
        QTimer::singleShot(0, [f] {
            auto* panel = qobject_cast<Panel*>(QApplication::activeModalWidget());
            ASSERT_NE(panel, nullptr);
            f(*panel);
        });
    }

    platform::FakeClock clock;
    platform::FakePacingTimer* timer = nullptr;
    std::unique_ptr<LeafWindow> window;
    OptionsRec options;
};

// Every command notification of the strips and the keyboard map reaches the
// window and does its part.
TEST_F(LeafWindowTest, NotificationsDriveTheWindow)
{
    makeWindow();
    std::vector<int64_t> percents;
    platform::NotificationCenter::instance().addObserver(
        "PercentUpdateViaPlayNotification", [&](const NoteObject& o) { percents.push_back(o.intValue()); });
    load("aa bb. cc dd. ee ff. gg hh. ii jj");
    EXPECT_EQ(window->pacing().wordCount(), 10);

    post("PageForwardNotification");
    EXPECT_EQ(onScreen(), "bb. ");
    post("WordForwardNotification");
    EXPECT_EQ(onScreen(), "cc ");
    post("WordBackNotification");
    EXPECT_EQ(onScreen(), "bb. ");
    post("PageBackNotification");
    EXPECT_EQ(onScreen(), "aa ");

    post("StartPlayingNotification");
    EXPECT_TRUE(window->playing());
    timer->advanceMs(1);
    EXPECT_EQ(onScreen(), "bb. ");
    post("StopPlayingNotification");
    EXPECT_FALSE(window->playing());
    EXPECT_TRUE(window->stopPending());
    timer->advanceMs(1000);

    post("BurstForwardNotification");
    EXPECT_TRUE(window->bursting());
    timer->advanceMs(2000);
    EXPECT_FALSE(window->bursting());
    EXPECT_EQ(onScreen(), "dd. ");
    post("BurstRepeatNotification");
    EXPECT_EQ(onScreen(), "bb. ");
    timer->advanceMs(2000);
    EXPECT_EQ(onScreen(), "dd. ");

    post("ManualStartTimerNotification");
    EXPECT_TRUE(window->pacing().manualMode());
    post("ManualForwardNotification");
    EXPECT_EQ(onScreen(), "ee ");
    post("ManualBackNotification");
    EXPECT_EQ(onScreen(), "dd. ");
    post("ManualStopTimerNotification");
    timer->advanceMs(1);
    EXPECT_FALSE(window->pacing().manualMode());
    EXPECT_FALSE(window->pacing().timerRunning());

    percents.clear();
    platform::NotificationCenter::instance().postInteger("PercentUpdateViaSliderNotification", 50);
    EXPECT_EQ(onScreen(), "ff. ");
    EXPECT_TRUE(percents.empty());
    post("FinishedSlidingNotification");
    EXPECT_EQ(percents, (std::vector<int64_t>{engine().getPercent()}));

    // The sentence search looks from the read position for the field's text;
    // while a run paces the text it waits.
    window->searchWordField()->setText("HH");
    post("StartPlayingNotification");
    post("SentenceSearchNotification");
    EXPECT_EQ(onScreen(), "ff. ");
    post("StopPlayingNotification");
    post("SentenceSearchNotification");
    EXPECT_EQ(onScreen(), "gg ");

    OptionsRec faster = options;
    faster.speed = 600;
    CurrentOptions::instance().setOptions(&faster);
    std::vector<int64_t> eta;
    platform::NotificationCenter::instance().addObserver(
        "SetCompletionETANotification", [&](const NoteObject& o) { eta.push_back(o.intValue()); });
    post("UpdateTargetSpeedNotification");
    ASSERT_EQ(eta.size(), 1u);
    EXPECT_EQ(eta[0], (100 - engine().getPercent()) * 10 * 60 / 600 / 100);

    platform::NotificationCenter::instance().postInteger("SetReadTimerNotification", 42);
    EXPECT_EQ(window->pacing().readtime(), 42);
}

// The block the loop shows is on screen during the wake itself: painted
// the first time, copied from the picture made for it after that.
TEST_F(LeafWindowTest, ShownBlocksAreOnScreenAtOnce)
{
    makeWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    load("aa bb cc dd");
    QApplication::processEvents();
    PaintCounter counter;
    window->mainView()->installEventFilter(&counter);
    int shown = 0;
    QObject::connect(window->mainView(), &MainView::shownOnScreen, [&] { ++shown; });
    post("StartPlayingNotification");
    timer->fireNext();
    EXPECT_EQ(onScreen(), "bb ");
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(counter.paints, 1);
    timer->fireNext();
    EXPECT_EQ(onScreen(), "cc ");
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(counter.paints, 1);
    // Nothing was left scheduled to paint the same block again: no pass of
    // the event loop per block on top of the wake.
    PaintCounter scheduled;
    window->installEventFilter(&scheduled);
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);
    EXPECT_EQ(scheduled.requests, 0);
    window->removeEventFilter(&scheduled);
    window->mainView()->removeEventFilter(&counter);
}

// Only what the old and the new block cover is painted again; what is on
// screen afterwards is what a full paint of the view gives.
TEST_F(LeafWindowTest, PartialRepaintsLeaveNothingBehind)
{
    StandardOptions::defaultWindowOptions(&options);
    options.speed = 300;
    options.displayMode.modeOptNum = 2;
    CurrentOptions::instance().setOptions(&options);
    auto t = std::make_unique<platform::FakePacingTimer>(clock);
    timer = t.get();
    window = std::make_unique<LeafWindow>(std::move(t));
    post("OptionsUpdateNotification"); // as at logon: the view takes the font
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // Twice: lines shown again are painted from their pictures.
    load("Wide WWWWWWW, i j; Mmmm. quite a long pair fjord, glyph yq. x y "
         "Wide WWWWWWW, i j; Mmmm. quite a long pair fjord, glyph yq. x y");
    QApplication::processEvents();
    MainViewExpert* view = window->mainView();
    const auto onScreen = [&] {
        const QRect area(view->mapTo(window.get(), QPoint(0, 0)), view->size());
        return window->screen()->grabWindow(window->winId()).copy(area).toImage();
    };
    post("StartPlayingNotification");
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        timer->fireNext();
        const QImage full = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage shown = onScreen().convertToFormat(QImage::Format_RGB32);
        if (shown != full) { // left for a person to compare
            shown.save(QString::fromStdString(testsupport::outputDir()) + QString("partial%1-shown.png").arg(i));
            full.save(QString::fromStdString(testsupport::outputDir()) + QString("partial%1-full.png").arg(i));
        }
        EXPECT_TRUE(shown == full);
    }
}

// Set a bookmark through the naming panel, then go to it: with one bookmark
// at once, with several through the choice panel.
TEST_F(LeafWindowTest, BookmarksAreSetAndReachedThroughThePanels)
{
    makeWindow();
    load("aa bb cc dd ee ff gg hh ii jj");
    post("PageForwardNotification");
    post("PageForwardNotification");
    ASSERT_EQ(onScreen(), "cc ");

    whenModal<BookMarkNamePanel>([this](BookMarkNamePanel& panel) {
        QTest::mouseClick(panel.mOKButton, Qt::LeftButton); // no name yet
        EXPECT_TRUE(panel.isVisible());
        EXPECT_EQ(alerts.lastText(), platform::StringTables::text("Error", "BlankName"));
        QTest::keyClicks(panel.mSetNameEdit, "Third");
        QTest::mouseClick(panel.mOKButton, Qt::LeftButton);
    });
    post("SetBookMarkNotification");
    {
        BookMarks store;
        store.initFileListFromPath("/texts/story.txt");
        ASSERT_EQ(store.bookMarkCountForCurrentPath(), 1);
        EXPECT_EQ(store.positionForCurrentPathAtIndex(0), 5);
    }

    // One bookmark: straight there, and the percent follows.
    post("PageForwardNotification");
    std::vector<int64_t> percents;
    platform::NotificationCenter::instance().addObserver(
        "PercentUpdateViaPlayNotification", [&](const NoteObject& o) { percents.push_back(o.intValue()); });
    post("GotoBookMarkNotification");
    EXPECT_EQ(onScreen(), "cc ");
    EXPECT_EQ(percents, (std::vector<int64_t>{engine().getPercent()}));

    // The same name again (in another case) is refused; another is taken.
    post("PageForwardNotification");
    post("PageForwardNotification");
    whenModal<BookMarkNamePanel>([this](BookMarkNamePanel& panel) {
        QTest::keyClicks(panel.mSetNameEdit, "THIRD");
        QTest::mouseClick(panel.mOKButton, Qt::LeftButton);
        EXPECT_EQ(alerts.lastText(), platform::StringTables::text("Error", "UniqueName"));
        panel.mSetNameEdit->setText("Fifth");
        QTest::mouseClick(panel.mOKButton, Qt::LeftButton);
    });
    post("SetBookMarkNotification");

    // Two bookmarks: the choice panel; Cancel changes nothing, OK goes.
    post("PageBackNotification");
    ASSERT_EQ(onScreen(), "dd ");
    whenModal<GotoBookMarkPanel>([](GotoBookMarkPanel& panel) {
        ASSERT_EQ(panel.mBookmarkView->count(), 2);
        QTest::mouseClick(panel.mCancelButton, Qt::LeftButton);
    });
    post("GotoBookMarkNotification");
    EXPECT_EQ(onScreen(), "dd ");
    whenModal<GotoBookMarkPanel>([](GotoBookMarkPanel& panel) {
        panel.mBookmarkView->setCurrentRow(1);
        QTest::mouseClick(panel.mOKButton, Qt::LeftButton);
    });
    post("GotoBookMarkNotification");
    EXPECT_EQ(onScreen(), "ee ");
}

TEST_F(LeafWindowTest, BookmarkCommandsNeedATextFileWithBookmarks)
{
    makeWindow();
    post("SetBookMarkNotification");
    EXPECT_EQ(alerts.lastText(), platform::StringTables::text("Error", "TextNotLoaded"));
    const std::string pasted = "pasted text here";
    window->loadTextFromClipboardBufferAndSize(copyOf(pasted), static_cast<int32_t>(pasted.size()));
    EXPECT_TRUE(window->curFileName().isEmpty());
    post("GotoBookMarkNotification");
    EXPECT_EQ(alerts.lastText(), platform::StringTables::text("Error", "TextNotLoaded"));
    load("aa bb cc", "/texts/other.txt");
    post("GotoBookMarkNotification");
    EXPECT_EQ(alerts.lastText(), platform::StringTables::text("Error", "NoBookMarks"));
    EXPECT_EQ(alerts.shown.size(), 3u);
}

// The reading time so far is stored for the user who read, before another
// user's preferences are loaded.
TEST_F(LeafWindowTest, ReadingTimeIsKeptAcrossAChangeOfUser)
{
    makeWindow();
    CurrentPrefs::instance().setIntValueForKey(100, "ReadTime");
    window->initForUser();
    load("w1 w2 w3 w4 w5 w6 w7 w8 w9 w10 w11 w12 w13 w14 w15 w16 w17 w18 w19 w20");
    post("StartPlayingNotification");
    timer->advanceMs(2500);
    post("StopPlayingNotification");
    timer->advanceMs(1000);
    EXPECT_EQ(window->pacing().readtime(), 102);

    // The logon order: options, "UserChangedNotification", then the new
    // user's preferences, the reading time posted, the window's initForUser.
    logOn("Bob");
    post("UserChangedNotification");
    CurrentPrefs::instance().loadPrefsFileForUser("Bob");
    CurrentPrefs::instance().setIntValueForKey(7, "ReadTime");
    platform::NotificationCenter::instance().postInteger("SetReadTimerNotification", 7);
    window->initForUser();
    EXPECT_EQ(window->pacing().readtime(), 7);

    CurrentPrefs::instance().loadPrefsFileForUser("Ann");
    EXPECT_EQ(CurrentPrefs::instance().intValue("ReadTime"), 102);
}

// A short text spoken by espeak-ng (no sound device: its playback clock
// stands in): the voice paces the run, the run ends with the speech and
// posts its speed.
TEST_F(LeafWindowTest, ASpokenRunEndsAndPostsItsSpeed)
{
    platform::Clock::setInstance(nullptr);
    TTS::instance().resetForTesting();
    TTS::instance().setBackendFactory(nullptr, nullptr, platform::SpeechSynth::Audio::Silent);
    TTS::instance().initSpeech();
    if (TTS::instance().getChannel()->isMute())
        GTEST_SKIP() << "espeak-ng could not be initialised";
    window = std::make_unique<LeafWindow>();
    CurrentPrefs::instance().setBOOLValueForKey(true, "SpeakingOn");
    options.speechSpeed = 20;
    CurrentOptions::instance().setOptions(&options);
    std::vector<int64_t> speeds;
    platform::NotificationCenter::instance().addObserver(
        "SetWordsPerMinuteNotification", [&](const NoteObject& o) { speeds.push_back(o.intValue()); });
    load("Ready. This short sentence is read aloud to the end.");
    post("StartPlayingNotification");
    ASSERT_TRUE(window->playing());

    QElapsedTimer elapsed;
    elapsed.start();
    while ((window->playing() || window->stopPending()) && elapsed.elapsed() < 30000)
        QTest::qWait(20);
    EXPECT_FALSE(window->playing());
    EXPECT_FALSE(window->stopPending());
    ASSERT_EQ(speeds.size(), 2u);
    EXPECT_EQ(speeds[0], -1);
    // Nine words at the fastest step (about 450 words a minute) in a second or two.
    EXPECT_GT(speeds[1], 100);
    EXPECT_LT(speeds[1], 1000);
}

} // namespace
