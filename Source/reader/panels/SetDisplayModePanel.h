#pragma once
#include "reader/panels/OptionPanelWidgets.h"

class QCheckBox;
class QLabel;
class QListWidget;

// Modal panel for the display mode of the current options (DisplayModeRec):
// the five modes in one table, the options of the selected mode in another,
// the number per block and whether a short remainder joins the block. The
// caller sends initialize, then runs it (exec); OK stores the options and
// posts nothing (the Options menu does).
class SetDisplayModePanel : public ModalPanel {
    Q_OBJECT
public:
    explicit SetDisplayModePanel(QWidget* parent = nullptr);

    void initialize();

    void OKButton();
    void DisplayModeOptionsCountEdit();
    void DisplayModeOptionsCountStepper();

    bool displayResidual() const;
    // Range, word and visibility of the number for mode option k; brings the
    // number into the range.
    void setDisplayModeOptionsTextByIndex(int modeOpt);
    void setDisplayModeTextByIndex(int mode);
    static int rowFromModeAndFromOption(int mode, int option);
    static int optionFromModeIndexAndOptionIndex(int modeRow, int optionRow);

    int numberOfRowsInTableView(const QListWidget* table) const;
    QString tableViewObjectValueForRow(const QListWidget* table, int row) const;
    void tableViewSelectionDidChange(QListWidget* table);

    QListWidget* mDisplayModeTableView;
    QListWidget* mDisplayModeOptionsTableView;
    QLabel* mDisplayModeText;
    NumberField* mDisplayModeOptionsCountEdit;
    Stepper* mDisplayModeOptionsCountStepper;
    QLabel* mDisplayModeOptionsCountText;
    QCheckBox* mDisplayModeOptionsResidualCheck;

private:
    static int selectedRow(const QListWidget* table);
    void selectRow(QListWidget* table, int row);
    // Refills the options table from the selected mode.
    void reloadOptionsTable();
    void updateResidualVisibility();

    int m_minValue = 0;
    int m_maxValue = 100;
};
