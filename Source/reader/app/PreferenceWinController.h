#pragma once
#include <QWidget>

class ChangeKeyMapPanel;
class QCheckBox;
class QTableWidget;
class QTabWidget;

// The preferences window: the keyboard map of the user logged on (double-click
// a row to change its key, or put every key back), and the tool-tip and
// wizard-sound switches. Not modal; the File menu makes it once and shows it
// again on every later choice. It keeps no state: the keys live in
// KeyMapping, the switches in the user's preferences "Tooltips" and "MenuSound".
class PreferenceWinController : public QWidget {
    Q_OBJECT
public:
    explicit PreferenceWinController(QWidget* parent = nullptr);
    ~PreferenceWinController() override;

    // Shows the window with the first tab, the table and both boxes read
    // afresh for the user logged on now, and brings it to the front.
    void showWindow();
    void windowDidLoad();
    // Another user logged on: the table and both boxes show theirs, open or not.
    void userChanged();

    int numberOfRowsInTableView() const;
    // column 0: the function's name; column 1: its key, e.g. "Shift Control D".
    QString tableViewObjectValueForTableColumnRow(int column, int row) const;
    void reloadData();

    void doubleAction();
    // Runs the key sheet for the selected row; the table shows the outcome.
    void editFunction();
    void resetAllButton();
    void showTooltipsCheck();
    void enableWizardSoundCheck();

    QTabWidget* mTabView;
    QTableWidget* mFunctionKeyTable;
    QCheckBox* mShowTooltipsCheck;
    QCheckBox* mEnableWizardSoundCheck;
    ChangeKeyMapPanel* mChangeKeyMapPanel;

protected:
    // Escape closes the window.
    void keyPressEvent(QKeyEvent* event) override;
};
