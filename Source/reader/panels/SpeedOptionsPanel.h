#pragma once
#include "reader/panels/OptionPanelRules.h"
#include "reader/panels/OptionPanelWidgets.h"

class QComboBox;
class QLabel;

// Modal panel for the speed unit, the lowest and highest speed and the target
// speed of the current options. The caller sends initialize, then runs it
// (exec). OK refuses limits that do not fit (an "Error"-table message) and
// leaves the panel open; otherwise it stores the options and posts
// "TargetSpeedUnitNotification", "TargetSpeedLimitsNotification" and
// "UpdateTargetSpeedNotification".
class SpeedOptionsPanel : public ModalPanel {
    Q_OBJECT
public:
    explicit SpeedOptionsPanel(QWidget* parent = nullptr);

    void initialize();

    // Shows the unit's description and labels, converting the three fields
    // from the unit they hold to this one.
    void setModeDescr(int unit);
    // The words-per-minute read-outs (hidden for words per minute).
    void updateUnitDescription();
    // Brings each field into 1..999999.
    void validateValues();

    void ModeMenu();
    void OKButton();
    void SetDefaultsButton();

    QLabel* mModeDescrText;
    QComboBox* mModeMenu;
    NumberField* mLowSpeedEdit;
    NumberField* mHighSpeedEdit;
    NumberField* mSpeedEdit;
    QLabel* mLowSpeedUnitText;
    QLabel* mHighSpeedUnitText;
    QLabel* mSpeedUnitText;
    QLabel* mLowSpeedDescrText;
    QLabel* mHighSpeedDescrText;
    QLabel* mSpeedUnitDescrText;

private:
    panelrules::speed::Speeds fields() const;
    void setFields(const panelrules::speed::Speeds& s);

    int m_currentUnit = 0;
};
