/*
 * Builds the lower strip's widgets and keeps them in step with the options, the preferences and
 * incoming notifications. Buttons mostly just post a notification; the read-outs change when a
 * notification comes back to one of the observers set up in the constructor. Speed changes,
 * whether from a bar click or a faster or slower notification, follow one path: copy the options,
 * alter the copy, store it, then post UpdateTargetSpeedNotification so that the display is read
 * afresh. The SpeakingOn preference decides whether the speech speed or the reading speed is shown
 * and changed.
 */
#include "reader/views/ControlView.h"

#include "foundation/options/CurrentOptions.h"
#include "foundation/users/CurrentPrefs.h"
#include "reader/views/SpeedControlView.h"
#include "platform/StringTables.h"
#include "reader/views/StripLogic.h"
#include "reader/views/StripStyle.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace {

using platform::NoteObject;

// Read-outs and buttons are placed in widget coordinates (top-left origin);
// the dividing lines and the bar come from the strip's own bottom-left
// geometry through stripgeom.
constexpr int kLeftDivider = 188;
constexpr int kRightDivider = 328;
// Heights count from the bottom edge: in a strip 222 high, 78 is drawn 144 from the top and 155 is
// drawn 67 from the top.
constexpr int kLowLine = 78;   // from the left divider to the right edge
constexpr int kHighLine = 155; // between the two dividers

QString display(const char* key)
{
    return platform::StringTables::text(QStringLiteral("Display"), QString::fromLatin1(key));
}

// Hands back a separate record, so a change to it takes effect only once it is passed to
// setOptions.
OptionsRec currentOptions()
{
    OptionsRec o;
    CurrentOptions::instance().getOptions(&o);
    return o;
}

// Read anew on each call, so a switch between speech and reading needs no state here, only a
// notification that refreshes the display.
bool speakingOn() { return CurrentPrefs::instance().boolValue("SpeakingOn"); }

} // namespace

// The widget pointers have no initial value in the class, so all widgets are created and given
// their first contents before any button is connected or any observer is registered. A handler
// that ran earlier would use an unset pointer.
ControlView::ControlView(QWidget* parent) : QWidget(parent)
{
    setObjectName("ControlView");
    setFixedHeight(kHeight);
    setMinimumWidth(kMinimumWidth);
    setStyleSheet(stripstyle::styleSheet());
    using stripstyle::button;
    using stripstyle::caption;
    using stripstyle::imageView;
    using stripstyle::readout;

    // Left column: target speed, the bar and its limits, the speed bar.
    mTargetSpeedRo = readout(this, "mTargetSpeedRo", QRect(16, 12, 72, 28), 20);
    mTargetSpeedImage = imageView(this, "mTargetSpeedImage", QRect(94, 17, 40, 18));
    mLightingBoltImage = imageView(this, "mLightingBoltImage", QRect(138, 14, 18, 24));
    mFineTuneImage = imageView(this, "mFineTuneImage", QRect(160, 16, 20, 20));

    mSpeedBarImage = new QWidget(this);
    mSpeedBarImage->setObjectName("mSpeedBarImage");
    mSpeedBarImage->setGeometry(stripgeom::widgetFromView(controlstrip::barFrame(), kHeight).toRect());
    // The bar's backing widget lets mouse events through to the strip, which does the hit test
    // itself in mouseReleaseEvent.
    mSpeedBarImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (int n = 0; n < controlstrip::kSegments; ++n) {
        // Object names count from 01 and are padded to two digits: n = 0 gives mBar01Image and n =
        // 9 gives mBar10Image.
        const QByteArray outlet = QByteArray("mBar") + QByteArray::number(n + 1).rightJustified(2, '0') + "Image";
        mBarImages[n] =
            imageView(this, outlet.constData(), stripgeom::widgetFromView(controlstrip::segmentRect(n), kHeight).toRect());
    }
    mSpeedLowLimitText = readout(this, "mSpeedLowLimitText", QRect(14, 121, 60, 14), 10);
    mSpeedHighLimitText = readout(this, "mSpeedHighLimitText", QRect(116, 121, 62, 14), 10);
    // The two limits are made by the read-out helper, then marked with a limit property in place
    // of the readout one and set in normal weight, which sets them apart from the real read-outs.
    for (QLabel* l : {mSpeedLowLimitText, mSpeedHighLimitText}) {
        l->setProperty("readout", false);
        l->setProperty("limit", true);
        QFont f = l->font();
        f.setBold(false);
        l->setFont(f);
    }
    mSpeedLowLimitText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    mSpeedControlView = new SpeedControlView(this);
    mSpeedControlView->move(9, 160);
    // Created with an empty rectangle; its real place is set below with the right column.
    mWizardButton = button(this, "mWizardButton", "strip_wizard.png", QRect(0, 0, 0, 0), display("StripWizard"));

    // Middle column: last run, average, reading time.
    caption(this, display("StripLastRun"), QRect(198, 8, 124, 14));
    mLastActualWPMRo = readout(this, "mLastActualWPMRo", QRect(198, 26, 62, 26));
    mLastTraditionalRo = readout(this, "mLastTraditionalRo", QRect(266, 26, 54, 26));
    caption(this, display("StripAverage"), QRect(198, 78, 124, 14));
    mAverageActualWPMRo = readout(this, "mAverageActualWPMRo", QRect(198, 98, 82, 26));
    mResetActualWPMButton = button(this, "mResetActualWPMButton", "strip_reset.png", QRect(288, 97, 32, 28));
    caption(this, display("StripReadingTime"), QRect(198, 156, 124, 14));
    mReadTimerRo = readout(this, "mReadTimerRo", QRect(198, 176, 82, 26));
    mResetTimerButton = button(this, "mResetTimerButton", "strip_reset.png", QRect(288, 175, 32, 28));

    // Right column: bursts and manual stepping above, completion and the wizard below.
    caption(this, display("StripBurst"), QRect(340, 8, 90, 14));
    mBurstRepeatButton = button(this, "mBurstRepeatButton", "strip_burstrepeat.png", QRect(340, 26, 40, 28));
    mBurstForwardButton = button(this, "mBurstForwardButton", "strip_burstforward.png", QRect(386, 26, 40, 28));
    caption(this, display("StripManual"), QRect(340, 74, 180, 14));
    mManualBackButton = button(this, "mManualBackButton", "strip_manualback.png", QRect(340, 92, 40, 28));
    mManualForwardButton = button(this, "mManualForwardButton", "strip_manualforward.png", QRect(386, 92, 40, 28));
    mStartTimerButton = button(this, "mStartTimerButton", "strip_starttimer.png", QRect(440, 92, 40, 28));
    mStopTimerButton = button(this, "mStopTimerButton", "strip_stoptimer.png", QRect(486, 92, 40, 28));
    caption(this, display("StripCompletion"), QRect(340, 156, 130, 14));
    mCompletionETARo = readout(this, "mCompletionETARo", QRect(340, 176, 82, 26));
    mWizardButton->setGeometry(QRect(440, 174, 86, 30));

    // What the strip shows before the first user is logged on.
    stripstyle::setImage(mTargetSpeedImage, "targetwpm.png");
    stripstyle::setImage(mLightingBoltImage, "frontLogo.png");
    stripstyle::setImage(mFineTuneImage, "finetuneoff.png");
    // Index 0 still lights the first segment, as the bar has no state with every segment dark.
    setSpeedBar(0);
    for (QLabel* l : {mLastActualWPMRo, mLastTraditionalRo})
        l->setText(QStringLiteral("?"));
    mAverageActualWPMRo->setText(QStringLiteral("0"));
    mReadTimerRo->setText(controlstrip::formatClock(0));
    mCompletionETARo->setText(controlstrip::formatClock(0));

    connect(mBurstRepeatButton, &QToolButton::clicked, this, &ControlView::burstRepeat);
    connect(mBurstForwardButton, &QToolButton::clicked, this, &ControlView::burstForward);
    connect(mManualForwardButton, &QToolButton::clicked, this, &ControlView::manualForward);
    connect(mManualBackButton, &QToolButton::clicked, this, &ControlView::manualBack);
    connect(mStartTimerButton, &QToolButton::clicked, this, &ControlView::manualStartTimer);
    connect(mStopTimerButton, &QToolButton::clicked, this, &ControlView::manualStopTimer);
    connect(mWizardButton, &QToolButton::clicked, this, &ControlView::launchWizard);
    connect(mResetTimerButton, &QToolButton::clicked, this, &ControlView::resetTimer);
    connect(mResetActualWPMButton, &QToolButton::clicked, this, &ControlView::resetActualWPM);

    observe("TurnOnToolTipsNotification", [this](const NoteObject& o) { turnOnToolTips(o.boolValue()); });
    observe("TurnOnLightingBoltNotification", [this](const NoteObject& o) { turnOnLightingBolt(o.boolValue()); });
    observe("FineTuneOnNotification", [this](const NoteObject& o) { updateFineTune(o.boolValue()); });
    observe("TargetSpeedUnitNotification", [this](const NoteObject& o) { updateTargetSpeedImage(o.intValue()); });
    observe("TargetSpeedLimitsNotification", [this](const NoteObject&) { updateTargetSpeedLimits(); });
    observe("UpdateTargetSpeedNotification", [this](const NoteObject&) { updateTargetSpeed(); });
    // The same notification serves a running count and resetTimer, which posts 0 and relies on
    // this observer to clear the read-out.
    observe("SetReadTimerNotification", [this](const NoteObject& o) { updateReadtime(o.intValue()); });
    observe("SetWordsPerMinuteNotification", [this](const NoteObject& o) { updateWordsPerMinute(o.intValue()); });
    observe("SetLastTraditionalNotification", [this](const NoteObject& o) { updateLastTraditional(o.intValue()); });
    // The note's value is not used: the average is worked out from the stored totals, which must
    // therefore be written before this is posted.
    observe("SetAverageActualNotification", [this](const NoteObject&) { updateAverageActualWPM(); });
    observe("SetCompletionETANotification", [this](const NoteObject& o) { updateCompletionETA(o.intValue()); });
    observe("UserChangedNotification", [this](const NoteObject&) { userChanged(); });
    // One handler serves four notifications and passes its own name on to tell them apart. The
    // name is captured by value; it points to a string literal, so it stays valid after the loop
    // ends.
    for (const char* name : {"FasterSpeedBarUnitNotification", "SlowerSpeedBarUnitNotification",
                             "FasterSpeedOneUnitNotification", "SlowerSpeedOneUnitNotification"})
        observe(name, [this, name](const NoteObject&) { receiveSpeedChange(name); });
}

// The observers all hold this, and each was registered under it by observe, so one call removes
// them together.
ControlView::~ControlView() { platform::NotificationCenter::instance().removeObserversOf(this); }

void ControlView::observe(const std::string& name, platform::NotificationCenter::Handler handler)
{
    platform::NotificationCenter::instance().addObserver(name, std::move(handler), this);
}

// ---------------------------------------------------------------- display

void ControlView::setSpeedValue(int value) { mTargetSpeedRo->setText(QString::number(value)); }

void ControlView::setSpeedBar(int n)
{
    // An index out of range leaves the bar as it was instead of clearing it; a speech speed of 0,
    // for one, arrives here as -1.
    if (n < 0 || n >= controlstrip::kSegments)
        return;
    for (int k = 0; k < controlstrip::kSegments; ++k) {
        const bool lit = k <= n;
        // Image numbers start at 1 and the letter gives the state: with n = 4, bar01c to bar05c
        // are shown lit and the rest, from bar06b on, unlit.
        stripstyle::setImage(mBarImages[k], QString::asprintf("bar%02d%c.png", k + 1, lit ? 'c' : 'b'));
        mBarImages[k]->setProperty("lit", lit);
    }
}

void ControlView::turnOnToolTips(bool on)
{
    stripstyle::setToolTips({{mManualForwardButton, "ManualForward"},
                             {mManualBackButton, "ManualBack"},
                             {mBurstRepeatButton, "BurstRepeat"},
                             {mBurstForwardButton, "BurstForward"},
                             {mWizardButton, "LaunchWizard"},
                             {mResetTimerButton, "ResetTimer"},
                             {mResetActualWPMButton, "ResetAverageWords"},
                             {mStartTimerButton, "StartTimer"},
                             {mStopTimerButton, "StopTimer"}},
                            on);
}

void ControlView::turnOnLightingBolt(bool on)
{
    stripstyle::setImage(mLightingBoltImage, on ? "frontLogoOn.png" : "frontLogo.png");
}

void ControlView::updateFineTune(bool on)
{
    stripstyle::setImage(mFineTuneImage, on ? "finetuneon.png" : "finetuneoff.png");
}

void ControlView::updateTargetSpeedImage(int64_t unit)
{
    static const char* const kImages[] = {"targetwpm.png", "targetcps.png", "targetcpm.png", "speech_speed.png"};
    // The unit comes from a notification or the stored options and indexes the table directly, so
    // a value outside 0..3 must be turned away; the image then stays as it is.
    if (unit < 0 || unit > 3)
        return;
    stripstyle::setImage(mTargetSpeedImage, kImages[unit]);
}

void ControlView::updateTargetSpeedLimits()
{
    // Speech speeds run from 1 to 20, one for each bar segment, so these limits are fixed; reading
    // speeds take theirs from the options.
    if (speakingOn()) {
        mSpeedLowLimitText->setText(QStringLiteral("1"));
        mSpeedHighLimitText->setText(QStringLiteral("20"));
        return;
    }
    const OptionsRec o = currentOptions();
    mSpeedLowLimitText->setText(QString::number(o.lowSpeed));
    mSpeedHighLimitText->setText(QString::number(o.highSpeed));
}

void ControlView::updateTargetSpeed()
{
    const OptionsRec o = currentOptions();
    if (speakingOn()) {
        // Speech speeds count from 1 and segments from 0: speed 7 becomes index 6, which lights
        // seven segments. clickOnBar does the reverse.
        setSpeedBar(o.speechSpeed - 1);
        setSpeedValue(o.speechSpeed);
        return;
    }
    setSpeedValue(o.speed);
    setSpeedBar(controlstrip::barIndexForSpeed(o));
}

void ControlView::updateReadtime(int64_t seconds) { mReadTimerRo->setText(controlstrip::formatClock(seconds)); }

void ControlView::updateWordsPerMinute(int64_t wpm)
{
    mLastActualWPMRo->setText(controlstrip::formatWordsPerMinute(wpm));
}

void ControlView::updateLastTraditional(int64_t wpm) { mLastTraditionalRo->setText(controlstrip::formatFactor(wpm)); }

void ControlView::updateAverageActualWPM()
{
    const CurrentPrefs& prefs = CurrentPrefs::instance();
    const int64_t wpm = controlstrip::averageWpm(prefs.intValue("AveTotalWords"), prefs.intValue("AveTotalTime"));
    mAverageActualWPMRo->setText(QString::number(wpm));
}

void ControlView::updateCompletionETA(int64_t seconds)
{
    mCompletionETARo->setText(controlstrip::formatClock(seconds));
}

// Refreshes the speed part of the strip for the new user's options. It posts notifications rather
// than calling the update methods, so other observers of the same names hear of the change too,
// and this strip is updated through its own observers.
void ControlView::userChanged()
{
    const OptionsRec o = currentOptions();
    const DelayRec& d = o.delay;
    // A single delay flag is enough to show fine tuning as on.
    const bool anyDelay = d.bFixed || d.bLongWordDelay || d.bSentenceDelay || d.bPuctuationDelay ||
                          d.bBeginningOfLineDelay || d.bBeginningOfPageDelay || d.bMinimumDelay;
    auto& center = platform::NotificationCenter::instance();
    center.postFlag("FineTuneOnNotification", anyDelay);
    center.postInteger("TargetSpeedUnitNotification", o.unit);
    center.post("UpdateTargetSpeedNotification");
    center.post("TargetSpeedLimitsNotification");
}

void ControlView::receiveSpeedChange(const std::string& name)
{
    const auto step = controlstrip::speedStepFromName(name);
    // A name that stands for no step is dropped before the options are touched.
    if (!step)
        return;
    OptionsRec o = currentOptions();
    // When the step is refused, nothing is saved and no notification goes out, so the display is
    // not refreshed for nothing.
    if (!controlstrip::applySpeedStep(o, *step))
        return;
    CurrentOptions::instance().setOptions(&o);
    platform::NotificationCenter::instance().post("UpdateTargetSpeedNotification");
}

// ---------------------------------------------------------------- buttons

// The strip says a run plays before the burst starts, so that a burst that
// ends at once (its "stopped" note posted while the burst note is handled)
// leaves the strips showing no run.
void ControlView::burstRepeat()
{
    auto& center = platform::NotificationCenter::instance();
    center.postFlag("ForcedStopPlayNotification", true);
    center.post("BurstRepeatNotification");
}

void ControlView::burstForward()
{
    // The flag goes out first here for the same reason as in burstRepeat.
    auto& center = platform::NotificationCenter::instance();
    center.postFlag("ForcedStopPlayNotification", true);
    center.post("BurstForwardNotification");
}

void ControlView::manualForward() { platform::NotificationCenter::instance().post("ManualForwardNotification"); }

void ControlView::manualBack() { platform::NotificationCenter::instance().post("ManualBackNotification"); }

// The strip runs no timer of its own; the read-out moves only when SetReadTimerNotification
// arrives.
void ControlView::manualStartTimer()
{
    platform::NotificationCenter::instance().post("ManualStartTimerNotification");
}

void ControlView::manualStopTimer() { platform::NotificationCenter::instance().post("ManualStopTimerNotification"); }

// No object: the application controller reads it as NO (not course mode).
void ControlView::launchWizard() { platform::NotificationCenter::instance().post("LaunchWizardPanelNotification"); }

void ControlView::resetTimer() { platform::NotificationCenter::instance().postInteger("SetReadTimerNotification", 0); }

void ControlView::resetActualWPM()
{
    // Both totals are cleared before the notification, because updateAverageActualWPM reads the
    // pair back from the preferences; posting between the two would show an average of mismatched
    // totals.
    CurrentPrefs::instance().setIntValueForKey(0, "AveTotalWords");
    CurrentPrefs::instance().setIntValueForKey(0, "AveTotalTime");
    platform::NotificationCenter::instance().post("SetAverageActualNotification");
}

// ---------------------------------------------------------------- bar clicks

void ControlView::mousePressEvent(QMouseEvent* event) { event->accept(); }

// The speed is set on release, at the point where the button comes up, so dragging off the bar
// before letting go cancels the click. Accepting the press is what makes Qt send the release to
// this widget.
void ControlView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        clickOnBar(stripgeom::viewFromWidget(event->position(), height()));
    event->accept();
}

void ControlView::clickOnBar(const QPointF& viewPt)
{
    if (!stripgeom::pointInRect(viewPt, controlstrip::barFrame()))
        return;
    // A point inside the frame may still belong to no segment; the speed is then left alone.
    const auto n = controlstrip::segmentForClick(viewPt);
    if (!n)
        return;
    OptionsRec o = currentOptions();
    // Only the speed for the current mode is changed, so the other one survives a switch. In
    // speech mode a click on index 6 stores speed 7.
    if (speakingOn())
        o.speechSpeed = *n + 1;
    else
        o.speed = controlstrip::speedForSegment(o, *n);
    CurrentOptions::instance().setOptions(&o);
    platform::NotificationCenter::instance().post("UpdateTargetSpeedNotification");
    // Lights the clicked segment itself, while updateTargetSpeed derives an index from the stored
    // speed.
    setSpeedBar(*n);
}

// ---------------------------------------------------------------- drawing

void ControlView::paintEvent(QPaintEvent*)
{
    // Qt draws child widgets after their parent, so everything painted here lies beneath the
    // labels and buttons.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    stripstyle::paintBackground(p, rect());

    // The current height is needed to turn the bottom-left heights of the dividing lines into
    // widget coordinates.
    const qreal h = height();
    auto line = [&](qreal x1, qreal y1, qreal x2, qreal y2) {
        p.drawLine(stripgeom::widgetFromView(QPointF(x1, y1), h), stripgeom::widgetFromView(QPointF(x2, y2), h));
    };
    p.setPen(QPen(Qt::black, 2));
    line(kLeftDivider, 0, kLeftDivider, h);
    line(kRightDivider, 0, kRightDivider, h);
    line(kLeftDivider, kLowLine, width(), kLowLine);
    line(kLeftDivider, kHighLine, kRightDivider, kHighLine);

    // A label cannot paint beyond its own rectangle, so the strip draws the frames that go around
    // the read-outs. The two speed limits get none.
    for (const QWidget* field : {static_cast<QWidget*>(mTargetSpeedRo), static_cast<QWidget*>(mLastActualWPMRo),
                                 static_cast<QWidget*>(mLastTraditionalRo), static_cast<QWidget*>(mAverageActualWPMRo),
                                 static_cast<QWidget*>(mCompletionETARo), static_cast<QWidget*>(mReadTimerRo)})
        stripstyle::frameOutside(p, field);
}
