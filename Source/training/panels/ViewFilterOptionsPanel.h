#pragma once
#include "reader/panels/OptionPanelWidgets.h"
#include "training/results/ViewFilterRules.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;

// Edits the logged-on user's view filter: which results the report and the
// graphs show (all, self-paced, forced-speed) and the screens of each kind.
// Numbers out of range are brought into range as editing ends; Cancel
// stores nothing.
class ViewFilterOptionsPanel : public ModalPanel {
    Q_OBJECT
public:
    // The view pair of the "filter" file, or the export pair (the export
    // filter panel has the same controls).
    enum class FilterPair { View, Export };
    explicit ViewFilterOptionsPanel(QWidget* parent = nullptr, FilterPair pair = FilterPair::View);

    void initialize();
    void OKButton();
    void CancelButton();
    void reject() override { CancelButton(); }
    void ExcludeLowWordsPerMinuteButton() { checkEnabledFields(); }
    void ExcludeHighWordsPerMinuteButton() { checkEnabledFields(); }
    void RequirePercentButton() { checkEnabledFields(); }
    void PartialTextSPButton() { checkEnabledFields(); }
    void PartialTextFSButton() { checkEnabledFields(); }
    void AlwaysMatchBRSButton();
    void Radio1Button(int row);
    void textDidEnd() { validateValues(); }

    void setSelfPacedValuesAndFilters(const BrsRec& brs, const FilterRec& filter);
    void setForcedSpeedValues(const FilterRec& filter);
    void checkEnabledFields();
    void enableSelfPacedValues();
    void disableSelfPacedValues();
    void hideSelfPacedValues(bool hide);
    void hideForcedSpeedValues(bool hide);
    void validateValues();
    void saveSettings();
    // The controls as values.
    ViewFilterState state() const;
    int selectedRow() const;

    QButtonGroup* mRadio1Button = nullptr;
    QRadioButton* mRows[3] = {};
    QCheckBox* mExcludeRepeatedCanceledTestsChk = nullptr;
    QCheckBox* mExcludeLowSpeedsChk = nullptr;
    QCheckBox* mExcludeHighSpeedsChk = nullptr;
    QCheckBox* mRequireScorePercentChk = nullptr;
    NumberField* mLowWordsPerMinuteEdt = nullptr;
    NumberField* mHighWordsPerMinuteEdt = nullptr;
    NumberField* mRequiredPercentEdt = nullptr;
    QLabel* mLowWordsEndTxt = nullptr;
    QLabel* mHighWordsEndTxt = nullptr;
    QLabel* mPercentEndTxt = nullptr;
    QCheckBox* mAlwaysMatchBRSButtonChk = nullptr;
    QCheckBox* mExcludeResultsFSChk = nullptr;
    QCheckBox* mPartialNameSPTxt = nullptr;
    QLineEdit* mPartialNameSPEdt = nullptr;
    QCheckBox* mPartialNameFSTxt = nullptr;
    QLineEdit* mPartialNameFSEdt = nullptr;
    QGroupBox* mSelfPacedGroup = nullptr;
    QGroupBox* mForcedSpeedGroup = nullptr;

private:
    void selectRow(int row);
    void fillFromAdministrator();
    void setSelfPacedEnabled(bool enabled);
    void loadPair(BrsRec* brs, FilterRec* filter) const;
    bool m_observing = false;
    FilterPair m_pair;
};
