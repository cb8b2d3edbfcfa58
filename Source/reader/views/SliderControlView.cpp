/*
 * Turns button clicks and knob drags into posted notifications, and turns notifications received
 * into knob position, percentage text and play state. The base class's mouse handlers call
 * pressPoint, then updateSliderBroadcast with broadcast set, then released. A position that comes
 * from outside enters through updateSliderAndPercent, which leaves broadcast off so that it is not
 * posted back as a slider move. The play and stop buttons and the forced-state notification write
 * m_bPlaying, and the toggle notification reads it to choose between the two buttons' actions.
 */
#include "reader/views/SliderControlView.h"

#include "platform/NotificationCenter.h"
#include "reader/views/StripLogic.h"
#include "reader/views/StripStyle.h"

#include <QLabel>
#include <QPainter>
#include <QToolButton>

using platform::NoteObject;

SliderControlView::SliderControlView(QWidget* parent)
    : KnobTrackView(sliderstrip::kTrackLeft, sliderstrip::kTrackRight, "sliderknob.png", parent)
{
    setObjectName("SliderControlView");
    setFixedHeight(kHeight);
    setMinimumWidth(kMinimumWidth);
    using stripstyle::button;

    mPlayButton = button(this, "mPlayButton", "strip_play.png", QRect(6, 5, 26, 25));
    mStopButton = button(this, "mStopButton", "strip_stop.png", QRect(34, 5, 26, 25));
    mPercentRo = stripstyle::readout(this, "mPercentRo", QRect(388, 7, 54, 21), 12); // room for "100%"
    mPageBack = button(this, "mPageBack", "strip_pageback.png", QRect(448, 5, 26, 25));
    mWordBack = button(this, "mWordBack", "strip_wordback.png", QRect(476, 5, 26, 25));
    mWordForward = button(this, "mWordForward", "strip_wordforward.png", QRect(504, 5, 26, 25));
    mPageForward = button(this, "mPageForward", "strip_pageforward.png", QRect(532, 5, 26, 25));
    mSetBookmark = button(this, "mSetBookmark", "strip_setbookmark.png", QRect(568, 5, 26, 25));
    mGotoBookmark = button(this, "mGotoBookmark", "strip_gotobookmark.png", QRect(596, 5, 26, 25));

    connect(mPlayButton, &QToolButton::clicked, this, &SliderControlView::playButton);
    connect(mStopButton, &QToolButton::clicked, this, &SliderControlView::stopButton);
    connect(mPageBack, &QToolButton::clicked, this, &SliderControlView::pageBack);
    connect(mPageForward, &QToolButton::clicked, this, &SliderControlView::pageForward);
    connect(mWordBack, &QToolButton::clicked, this, &SliderControlView::backWord);
    connect(mWordForward, &QToolButton::clicked, this, &SliderControlView::forwardWord);
    connect(mSetBookmark, &QToolButton::clicked, this, &SliderControlView::bookMarkAdd);
    connect(mGotoBookmark, &QToolButton::clicked, this, &SliderControlView::gotoBookMark);

    // The lambdas capture this, so each is registered with this as its owner; the destructor then
    // drops them in one call before the object is gone.
    auto& center = platform::NotificationCenter::instance();
    center.addObserver("TurnOnToolTipsNotification", [this](const NoteObject& o) { turnOnToolTips(o.boolValue()); }, this);
    center.addObserver("PercentUpdateViaPlayNotification",
                       [this](const NoteObject& o) { updateSliderAndPercent(int(o.intValue())); }, this);
    center.addObserver("ToggleStopPlayNotification", [this](const NoteObject&) { receiveTogglePlayStop(); }, this);
    center.addObserver("ForcedStopPlayNotification",
                       [this](const NoteObject& o) { receiveForcedPlayStop(o.boolValue()); }, this);

    // Has to follow the creation of mPercentRo, because the call writes its text. With broadcast
    // off, building the strip posts no position.
    updateSliderBroadcast(QPointF(sliderstrip::kTrackLeft, kHeight / 2.0), false);
}

SliderControlView::~SliderControlView() { platform::NotificationCenter::instance().removeObserversOf(this); }

void SliderControlView::updateSliderBroadcast(QPointF p, bool broadcast)
{
    setKnobPoint(p);
    // The text comes from the point, not from the caller: x = 222.5 is 157.5 points along the
    // track and gives 50. A point left of the track reads 0 and one past its end reads 100.
    const int percent = sliderstrip::percentFromX(float(p.x()));
    if (broadcast)
        platform::NotificationCenter::instance().postInteger("PercentUpdateViaSliderNotification", percent);
    mPercentRo->setText(QString::number(percent) + u'%');
}

// The read-out shows the window's own figure: reading it back from the knob's
// single-precision position would show 2 for 3 per cent, 7 for 8, ...
void SliderControlView::updateSliderAndPercent(int percent)
{
    updateSliderBroadcast(QPointF(sliderstrip::xFromPercent(percent), knobPoint().y()), false);
    // Outside 0 to 100 the capped text set by the call above stays: 120 puts the knob at x = 443
    // while the read-out says 100%.
    if (percent >= 0 && percent <= 100)
        mPercentRo->setText(QString::number(percent) + u'%');
}

void SliderControlView::turnOnToolTips(bool on)
{
    stripstyle::setToolTips({{mStopButton, "StopButton"},
                             {mPlayButton, "PlayButton"},
                             {mPageBack, "PageBack"},
                             {mPageForward, "PageForward"},
                             {mWordBack, "WordBack"},
                             {mWordForward, "WordForward"},
                             {mSetBookmark, "SetBookmark"},
                             {mGotoBookmark, "GotoBookmark"}},
                            on);
}

void SliderControlView::receiveTogglePlayStop()
{
    // Goes through the button actions so that a toggle posts the same notifications as a click.
    if (m_bPlaying)
        stopButton();
    else
        playButton();
}

void SliderControlView::receiveForcedPlayStop(bool playing)
{
    // Takes over a state decided elsewhere. It posts neither the start nor the stop notification,
    // since that would ask for the change a second time.
    m_bPlaying = playing;
    platform::NotificationCenter::instance().postFlag("TurnOnLightingBoltNotification", playing);
}

// ---------------------------------------------------------------- buttons

void SliderControlView::playButton()
{
    auto& center = platform::NotificationCenter::instance();
    center.postFlag("TurnOnLightingBoltNotification", true);
    // Set before the start is posted, so a forced stop sent in answer to it is not overwritten
    // here.
    m_bPlaying = true;
    center.post("StartPlayingNotification");
}

void SliderControlView::stopButton()
{
    auto& center = platform::NotificationCenter::instance();
    center.post("StopPlayingNotification");
    center.postFlag("TurnOnLightingBoltNotification", false);
    // Cleared last, so a value given to m_bPlaying while the stop is being handled does not
    // outlast it.
    m_bPlaying = false;
}

void SliderControlView::pageBack() { platform::NotificationCenter::instance().post("PageBackNotification"); }
void SliderControlView::pageForward() { platform::NotificationCenter::instance().post("PageForwardNotification"); }
void SliderControlView::backWord() { platform::NotificationCenter::instance().post("WordBackNotification"); }
void SliderControlView::forwardWord() { platform::NotificationCenter::instance().post("WordForwardNotification"); }
void SliderControlView::bookMarkAdd() { platform::NotificationCenter::instance().post("SetBookMarkNotification"); }
void SliderControlView::gotoBookMark() { platform::NotificationCenter::instance().post("GotoBookMarkNotification"); }

// ---------------------------------------------------------------- mouse

std::optional<QPointF> SliderControlView::pressPoint(QPointF p) const
{
    if (!sliderstrip::pressHitsTrack(p, height()))
        return std::nullopt;
    // The point is returned unclamped. A press at x = 383 is accepted, leaves the knob centre
    // there, 3 points past the track, and still reads 100; the next move clamps it to 380.
    return p;
}

// Let go at 0 per cent: the window puts the knob where the text really is.
void SliderControlView::released(QPointF p)
{
    // The point is where the mouse was let go, not the clamped knob. One per cent is 3.15 points
    // wide, so anything left of about x = 68.15 counts as 0, including points left of the track.
    if (sliderstrip::percentFromX(float(p.x())) == 0)
        platform::NotificationCenter::instance().post("FinishedSlidingNotification");
}

// The frame lies just outside the label, where the label cannot paint, so the strip draws it
// between its background and the track.
void SliderControlView::paintFields(QPainter& p) { stripstyle::frameOutside(p, mPercentRo); }
