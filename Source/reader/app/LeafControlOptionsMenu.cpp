// The Options menu: the reading-option panels, speech on and off, and the
// two control strips shown or hidden.

#include <QAction>

#include "reader/panels/BurstOptionsPanel.h"
#include "foundation/options/CurrentOptions.h"
#include "foundation/users/CurrentPrefs.h"
#include "reader/panels/FineTunePanel.h"
#include "reader/app/LeafControl.h"
#include "reader/app/LeafWindow.h"
#include "platform/NotificationCenter.h"
#include "reader/panels/SelectCustomOptionsPanel.h"
#include "reader/panels/SetDisplayModePanel.h"
#include "reader/panels/SetFontAndColorsPanel.h"
#include "reader/panels/SpeedOptionsPanel.h"
#include "reader/panels/TextToSpeechSpeedPanel.h"
#include "reader/panels/TextToSpeechVoicePanel.h"

namespace {

platform::NotificationCenter& center() { return platform::NotificationCenter::instance(); }

// The unit the speed read-outs show while speech sets the pace.
constexpr int kSpeechUnit = 3;

// Shows one option panel and returns true unless the user cancelled it. The panels are kept
// between uses, so initialize must run before each exec to set the panel up afresh.
template <class Panel>
bool runPanel(Panel& panel)
{
    panel.initialize();
    panel.exec();
    panel.hide();
    return !panel.canceled();
}

} // namespace

SetFontAndColorsPanel& LeafControl::setFontAndColorsPanel() { return panel(mSetFontAndColorsPanel); }
SetDisplayModePanel& LeafControl::setDisplayModePanel() { return panel(mSetDisplayModePanel); }
SpeedOptionsPanel& LeafControl::speedOptionsPanel() { return panel(mSpeedOptionsPanel); }
TextToSpeechSpeedPanel& LeafControl::textToSpeechSpeedPanel() { return panel(mTextToSpeechSpeedPanel); }
FineTunePanel& LeafControl::fineTunePanel() { return panel(mFineTunePanel); }
BurstOptionsPanel& LeafControl::burstOptionsPanel() { return panel(mBurstOptionsPanel); }
TextToSpeechVoicePanel& LeafControl::textToSpeechVoicePanel() { return panel(mTextToSpeechVoicePanel); }
SelectCustomOptionsPanel& LeafControl::selectCustomOptionsPanel() { return panel(mSelectCustomOptionsPanel); }

void LeafControl::setFontAndColors() { runPanel(setFontAndColorsPanel()); }

void LeafControl::setDisplayOptions()
{
    if (runPanel(setDisplayModePanel()))
        center().post("DisplayRecommendationNotification");
    // Posted after a cancel too, whereas the recommendation above needs an accepted panel.
    center().post("OptionsUpdateNotification");
}

void LeafControl::setSpeedOptions() { runPanel(speedOptionsPanel()); }
void LeafControl::setSpeechSpeedOptions() { runPanel(textToSpeechSpeedPanel()); }
void LeafControl::setFineTuneOptions() { runPanel(fineTunePanel()); }
void LeafControl::setBurstOptions() { runPanel(burstOptionsPanel()); }
void LeafControl::setTextToSpeechVoice() { runPanel(textToSpeechVoicePanel()); }
void LeafControl::customOptionSettings() { runPanel(selectCustomOptionsPanel()); }

// The one place where speech is switched. It sets the flag, the menu marks and the stored
// preference, then announces the unit, the limits and the target speed in that order. Switching on
// posts unit 3; switching off posts the unit from the current options, so a stored unit of 1 comes
// back as 1.
void LeafControl::applySpeech(bool on)
{
    m_bSpeechOnItem = on;
    // Reads the flag, so it has to follow the assignment.
    syncMenuItems();
    CurrentPrefs::instance().setBOOLValueForKey(on, "SpeakingOn");
    int unit = kSpeechUnit;
    if (!on) {
        OptionsRec options;
        CurrentOptions::instance().getOptions(&options);
        unit = options.unit;
    }
    center().postInteger("TargetSpeedUnitNotification", unit);
    center().post("TargetSpeedLimitsNotification");
    center().post("UpdateTargetSpeedNotification");
}

void LeafControl::turnOnTextToSpeech(QAction*)
{
    if (m_bSpeechOnItem) {
        // Choosing the item that is already on has made the action flip its own mark; this puts
        // the mark back without posting anything or writing the preference.
        syncMenuItems();
        return;
    }
    applySpeech(true);
}

// The mirror of turnOnTextToSpeech: the flag, not the action passed in, decides whether there is
// anything to switch off.
void LeafControl::turnOffTextToSpeech(QAction*)
{
    if (!m_bSpeechOnItem) {
        syncMenuItems();
        return;
    }
    applySpeech(false);
}

namespace {

// A strip item pair: nothing happens while the chosen item is on already.
void chooseStripItem(bool& showItemOn, bool show, LeafWindow* window, void (LeafWindow::*setHidden)(bool))
{
    // The flag is true while the pair's "show" item is on. With the flag true, a choice of show
    // changes nothing, while a choice of hide sets it to false and calls the setter with true.
    const bool alreadyOn = showItemOn == show;
    showItemOn = show;
    if (!alreadyOn)
        (window->*setHidden)(!show);
}

} // namespace

void LeafControl::showTopControls(QAction*)
{
    chooseStripItem(m_bShowSliderItem, true, mWindow, &LeafWindow::setSliderViewHidden);
    // Needed even when the strip did not change, because the chosen action has flipped its mark by
    // itself.
    syncMenuItems();
}

void LeafControl::hideTopControls(QAction*)
{
    chooseStripItem(m_bShowSliderItem, false, mWindow, &LeafWindow::setSliderViewHidden);
    syncMenuItems();
}

void LeafControl::showBottomControls(QAction*)
{
    // The bottom strip has a flag of its own, so the two strips are shown and hidden
    // independently.
    chooseStripItem(m_bShowControlItem, true, mWindow, &LeafWindow::setControlViewHidden);
    syncMenuItems();
}

void LeafControl::hideBottomControls(QAction*)
{
    chooseStripItem(m_bShowControlItem, false, mWindow, &LeafWindow::setControlViewHidden);
    syncMenuItems();
}
