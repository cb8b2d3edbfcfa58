/*
 * Measures where the main window's controls lie and takes the picture that those places refer to.
 * Both functions work on the window's central widget: the regions are first collected in that
 * widget's coordinates and then shrunk by kScale, while the grabbed image is resized to the fixed
 * picture size. The two agree only while the central widget is laid out at kWindowArea, so the
 * layout has to come before either call.
 */
#include "training/panels/ExpertPicture.h"

#include <QLineEdit>
#include <QPixmap>
#include <QWidget>

#include "reader/app/LeafWindow.h"
#include "reader/views/BorderView.h"
#include "reader/views/MainViewExpert.h"

namespace expertpicture {

namespace {

// The controls by their outlet names, in the order of the explanations;
// the few drawn ones are worked out below.
constexpr const char* kOutlets[wizard::kExpertRegionCount] = {
    "mPlayButton", "mStopButton", nullptr /* slider */, "mPercentRo", "mPageBack", "mWordBack",
    "mWordForward", "mPageForward", "mSetBookmark", "mGotoBookmark", nullptr /* left marker */,
    nullptr /* right marker */, nullptr /* reading view */, "mTargetSpeedRo", "mTargetSpeedImage",
    "mLightingBoltImage", "mFineTuneImage", "mSpeedBarImage", "SpeedControlView", "mLastActualWPMRo",
    "mLastTraditionalRo", "mAverageActualWPMRo", "mResetActualWPMButton", "mReadTimerRo", "mResetTimerButton",
    "mBurstRepeatButton", "mBurstForwardButton", "mManualBackButton", "mManualForwardButton",
    "mStartTimerButton", "mStopTimerButton", "mCompletionETARo", "mWizardButton", "mTopControlButton",
    "mBottomControlButton", nullptr /* sentence search */};

QRectF frameIn(const QWidget* area, const QWidget* w)
{
    // A control that is not found gives an empty rectangle, so its region stays empty and the
    // others keep their places in the array.
    if (!w)
        return {};
    return QRectF(QPointF(w->mapTo(area, QPoint(0, 0))), QSizeF(w->size()));
}

QRectF scaled(const QRectF& r)
{
    return QRectF(r.x() * kScale, r.y() * kScale, r.width() * kScale, r.height() * kScale);
}

} // namespace

std::array<QRectF, wizard::kExpertRegionCount> controlRegions(LeafWindow& window)
{
    QWidget* area = window.centralWidget();
    std::array<QRectF, wizard::kExpertRegionCount> frames{};
    // The lookup goes by object name, so renaming a widget in the window empties its region here.
    for (int i = 0; i < wizard::kExpertRegionCount; ++i)
        if (kOutlets[i])
            frames[i] = frameIn(area, area->findChild<QWidget*>(QString::fromLatin1(kOutlets[i])));
    // The position slider: the track between stop and the percentage.
    const QRectF stop = frames[1];
    const QRectF percent = frames[3];
    // Leaves 4 pixels free at each end: with stop ending at x 60 and the percentage starting at
    // 300, the track runs from 64 to 296. It needs frames 1 and 3 filled by the loop above.
    frames[2] = QRectF(QPointF(stop.right() + 4, stop.top()), QPointF(percent.left() - 4, stop.bottom()));
    BorderView* border = window.borderView();
    const QPointF borderAt(border->mapTo(area, QPoint(0, 0)));
    // The marker rectangles are relative to the border view, so they are moved by its position in
    // the area.
    frames[10] = border->leftMarkerRect().translated(borderAt);
    frames[11] = border->rightMarkerRect().translated(borderAt);
    frames[12] = frameIn(area, window.mainView());
    frames[35] = frameIn(area, window.searchWordField());
    // Scaling comes last because the slider's gaps and the marker offsets are in unscaled window
    // pixels.
    for (QRectF& f : frames)
        f = scaled(f);
    return frames;
}

QImage picture(LeafWindow& window)
{
    QWidget* area = window.centralWidget();
    // On a high-density display the grab can have more pixels than the widget's size; scaling to a
    // fixed size gives the same picture size there too.
    const QPixmap shot = area->grab();
    return shot.toImage().scaled(wizard::kExpertPictureWidth, wizard::kExpertPictureHeight, Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
}

} // namespace expertpicture
