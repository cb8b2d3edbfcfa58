#pragma once
#include <array>

#include "reader/panels/OptionPanelRules.h"
#include "reader/panels/OptionPanelWidgets.h"

class QButtonGroup;
class QLabel;
class QRadioButton;

// Modal panel for what ends a burst and how many of it (BurstRec of the
// current options). The caller sends initialize, then runs it (exec). On OK
// it stores the options and posts "OptionsUpdateNotification".
class BurstOptionsPanel : public ModalPanel {
    Q_OBJECT
public:
    explicit BurstOptionsPanel(QWidget* parent = nullptr);

    void initialize();

    // Keeps the amount within 1..999.
    void validateValues();
    // Shows the word of row 0-4 after the amount; other rows change nothing.
    void setOptionByIndex(int row);

    void OKButton();
    void BurstOptionsButton();
    void AmountStepper();
    void AmountEdit();

    std::array<QRadioButton*, panelrules::burst::kRowCount> mBurstOptionsRows;
    QButtonGroup* mBurstOptionsRadio;
    NumberField* mAmountEdit;
    Stepper* mAmountStepper;
    QLabel* mAmountDescrText;
    QLabel* mWarningText;

private:
};
