#pragma once
#include <array>

#include "reader/panels/OptionPanelWidgets.h"
#include "foundation/options/OptionsRec.h"

class QCheckBox;

// Modal panel for the extra pauses of the current options (DelayRec). The
// caller sends initialize, then runs it (exec). On OK it stores the options
// and posts "OptionsUpdateNotification" and "FineTuneOnNotification".
class FineTunePanel : public ModalPanel {
    Q_OBJECT
public:
    // The six pause rows, in the order initialize runs them.
    enum Row { LongWord, SentenceEnding, Punctuation, BeginningOfLine, BeginningOfPage, Minimum, kRowCount };

    struct RowControls {
        QCheckBox* check = nullptr;
        NumberField* edit = nullptr;
        Stepper* stepper = nullptr;
    };

    explicit FineTunePanel(QWidget* parent = nullptr);

    void initialize();

    void OKButton();

    // The actions of a row's check box, stepper and field: the box enables or
    // disables its field and stepper (the long-word box also the word-length
    // ones); a stepper or field keeps its value in range.
    void DoCheck(Row row);
    void DoStepper(Row row);
    void DoEdit(Row row);
    void WordLengthStepper();
    void WordLengthEdit();

    const RowControls& row(Row r) const { return m_rows[r]; }
    NumberField* mWordLengthEdit;
    Stepper* mWordLengthStepper;
    QCheckBox* mFixedRateCheck;

private:
    struct RowFields {
        int32_t DelayRec::*value;
        uint8_t DelayRec::*flag;
        const char* labelKey;
    };
    static const RowFields kRowFields[kRowCount];

    std::array<RowControls, kRowCount> m_rows;
};
