#pragma once
#include <string>

#include "reader/panels/OptionPanelWidgets.h"
#include "training/drills/DrillChoice.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QVBoxLayout;
struct DrillRec;

// What the two drill selection panels share: the table of a set's drills
// (a double click acts as Begin), Begin and Done. Begin stores the choice and
// ends the run with the drill selected; it does nothing without a selected
// drill and refuses a drill without sessions. Done, Escape and the close box
// end the run with done set. The caller runs initialize, exec, then reads
// done and getDrillRecAndSetName.
class DrillTablePanel : public ModalPanel {
    Q_OBJECT
public:
    bool done() const { return m_bDone; }
    // The selected drill (owned by the panel's list, valid until the next
    // initialize) and its set's name (Mac Roman); nullptr with none.
    const DrillRec* getDrillRecAndSetName(std::string* setName) const;

    void BeginDrillButton();
    void doubleAction() { BeginDrillButton(); }
    void DoneButton();
    void reject() override { DoneButton(); }

    // -1 with no drill selected.
    int selectedRow() const;
    QListWidget* mDrillTextList = nullptr;
    QPushButton* mBeginDrillButton = nullptr;
    QPushButton* mDoneButton = nullptr;

protected:
    DrillTablePanel(const char* titleKey, const char* introKey, QWidget* parent);
    // The row for the panel's own controls, between the intro and the table.
    void addControls(QWidget* controls);
    void addBelowTable(QWidget* widget);
    // Fills the table from the loaded drills and selects the row.
    void showDrills(int row);
    // The preferences of the choice; called by Begin before the run ends.
    virtual void storeChoice(const DrillRec& drill) = 0;

    DrillChoice m_choice;
    bool m_bDone = false;

private:
    void updateBegin();
    QVBoxLayout* m_column = nullptr;
};

// The drills of the warm-up set "# Warm-up"; the drill after the one run last
// is offered first.
class SelectWarmupDrillPanel : public DrillTablePanel {
    Q_OBJECT
public:
    explicit SelectWarmupDrillPanel(QWidget* parent = nullptr);
    void initialize();

protected:
    void storeChoice(const DrillRec& drill) override;
};

// Every other drill set in a pop-up, the drills of the chosen one, and a box
// to read the clipboard's text in each session instead of the drill texts.
class SelectDrillPanel : public DrillTablePanel {
    Q_OBJECT
public:
    explicit SelectDrillPanel(QWidget* parent = nullptr);
    void initialize();
    bool useClipboardText() const;
    // The pop-up's action: another set shows its first drill.
    void DrillSetMenu();
    // The box's action: checked without text on the clipboard, it is unchecked again.
    void SelectClipboard();
    // useLastDrill: offer the drill after "LastDrill", else the first.
    void loadDrillsBySetIndex(int index, bool useLastDrill);

    QComboBox* mDrillSetMenu = nullptr;
    QCheckBox* mUseClipboardCheck = nullptr;

protected:
    void storeChoice(const DrillRec& drill) override;

private:
    int m_currentIndex = -1;
};
