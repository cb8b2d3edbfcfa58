#pragma once
// What the strip and keyboard-map tests share: a logged-on user with options
// and preferences, a recorder of the notifications that cross the reader, and
// mouse events at the strips' own (bottom-left) coordinates.
#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <initializer_list>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/AtomicFile.h"
#include "foundation/options/CurrentOptions.h"
#include "foundation/users/CurrentPrefs.h"
#include "reader/keys/KeyMapping.h"
#include "foundation/users/LeafAdmin.h"
#include "platform/NotificationCenter.h"
#include "reader/views/StripLogic.h"
#include "TestSupport.h"

namespace striptest {

// Every notification name the strips and the key map post or observe.
inline const std::vector<std::string>& allNames()
{
    static const std::vector<std::string> names = {
        "StartPlayingNotification", "StopPlayingNotification", "ToggleStopPlayNotification",
        "TurnOnLightingBoltNotification", "ForcedStopPlayNotification", "WordBackNotification",
        "WordForwardNotification", "PageBackNotification", "PageForwardNotification", "SetBookMarkNotification",
        "GotoBookMarkNotification", "BurstRepeatNotification", "BurstForwardNotification",
        "ManualBackNotification", "ManualForwardNotification", "ManualStartTimerNotification",
        "ManualStopTimerNotification", "SentenceSearchNotification", "ToggleSliderViewNotification",
        "ToggleControlViewNotification", "FasterSpeedBarUnitNotification", "SlowerSpeedBarUnitNotification",
        "FasterSpeedOneUnitNotification", "SlowerSpeedOneUnitNotification", "PercentUpdateViaSliderNotification",
        "FinishedSlidingNotification", "PercentUpdateViaPlayNotification", "SetReadTimerNotification",
        "SetWordsPerMinuteNotification", "SetLastTraditionalNotification", "SetAverageActualNotification",
        "SetCompletionETANotification", "UpdateTargetSpeedNotification", "TargetSpeedUnitNotification",
        "TargetSpeedLimitsNotification", "FineTuneOnNotification", "UserChangedNotification",
        "TurnOnToolTipsNotification", "LaunchWizardPanelNotification"};
    return names;
}

// One posted notification, written as "Name" or "Name=value" (flags as
// YES/NO), so a sequence compares as a list of strings.
class NoteRecorder {
public:
    NoteRecorder()
    {
        for (const std::string& name : allNames())
            platform::NotificationCenter::instance().addObserver(
                name, [this, name](const platform::NoteObject& o) { notes.push_back(describe(name, o)); }, this);
    }
    ~NoteRecorder() { platform::NotificationCenter::instance().removeObserversOf(this); }
    NoteRecorder(const NoteRecorder&) = delete;
    NoteRecorder& operator=(const NoteRecorder&) = delete;

    static std::string describe(const std::string& name, const platform::NoteObject& o)
    {
        using Kind = platform::NoteObject::Kind;
        switch (o.kind) {
        case Kind::None: return name;
        case Kind::Flag: return name + (o.flag ? "=YES" : "=NO");
        case Kind::Integer: return name + "=" + std::to_string(o.integer);
        case Kind::String: return name + "=" + o.string;
        }
        return name;
    }
    std::vector<std::string> take() { return std::exchange(notes, {}); }
    // What the handlers of one note posted, without that note itself.
    std::vector<std::string> takeWithout(const std::string& trigger)
    {
        std::vector<std::string> rest;
        for (std::string& n : take())
            if (n != trigger)
                rest.push_back(std::move(n));
        return rest;
    }

    std::vector<std::string> notes;
};

// A fresh data folder with "Ann" logged on: her options, preferences and key map loaded.
class StripTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        LeafAdmin::instance().resetForTesting();
        CurrentOptions::instance().resetForTesting();
        CurrentPrefs::instance().resetForTesting();
        KeyMapping::instance().resetForTesting();
        std::filesystem::create_directories(data() + "Users");
        ASSERT_TRUE(LeafAdmin::instance().setTheUser("Ann"));
        ASSERT_TRUE(CurrentOptions::instance().loadOptionsFile());
        CurrentPrefs::instance().loadPrefsFileForUser("Ann");
    }
    void TearDown() override
    {
        platform::AtomicFile::setFailureHook({});
        KeyMapping::instance().resetForTesting();
        CurrentPrefs::instance().resetForTesting();
        CurrentOptions::instance().resetForTesting();
        LeafAdmin::instance().resetForTesting();
        DataFolderTest::TearDown();
    }

    static OptionsRec options()
    {
        OptionsRec o;
        CurrentOptions::instance().getOptions(&o);
        return o;
    }
    static void setSpeeds(int32_t low, int32_t high, int32_t speed)
    {
        OptionsRec o = options();
        o.lowSpeed = low;
        o.highSpeed = high;
        o.speed = speed;
        CurrentOptions::instance().setOptions(&o);
    }
    static void setSpeaking(bool on) { CurrentPrefs::instance().setBOOLValueForKey(on, "SpeakingOn"); }
    std::string optionsFile() const { return readFile("Users/Ann/options"); }
};

// A mouse event at a point of the strip's own coordinates (origin at the
// bottom left), with fractions kept.
inline void mouseAt(QWidget* w, QEvent::Type type, QPointF viewPt, Qt::MouseButtons buttons = Qt::LeftButton)
{
    const QPointF local = stripgeom::widgetFromView(viewPt, w->height());
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, local, w->mapToGlobal(local), button,
                  type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

inline void clickAt(QWidget* w, QPointF viewPt)
{
    mouseAt(w, QEvent::MouseButtonPress, viewPt);
    mouseAt(w, QEvent::MouseButtonRelease, viewPt);
}

// Clicking each named button posts exactly these notes, in this order; and
// no button of the strip (count of them) takes the keyboard focus.
struct ButtonCase {
    const char* outlet;
    std::vector<std::string> posted;
};

inline void expectButtonsPost(QWidget* strip, std::initializer_list<ButtonCase> cases, int buttonCount)
{
    for (const ButtonCase& c : cases) {
        auto* b = strip->findChild<QAbstractButton*>(c.outlet);
        ASSERT_NE(b, nullptr) << c.outlet;
        NoteRecorder rec;
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(rec.take(), c.posted) << c.outlet;
    }
    const auto buttons = strip->findChildren<QAbstractButton*>();
    EXPECT_EQ(buttons.size(), buttonCount);
    for (const QAbstractButton* b : buttons)
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus) << b->objectName().toStdString();
}

// Saves the widget's picture for a person to look at.
inline void savePicture(QWidget* w, const std::string& name)
{
    w->grab().save(QString::fromStdString(testsupport::outputDir() + name));
}

} // namespace striptest
