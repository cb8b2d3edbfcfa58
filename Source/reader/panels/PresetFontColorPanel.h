#pragma once
#include <QDialog>

#include "foundation/options/OptionsRec.h"

class QListWidget;

// The sheet of ready-made colour schemes (PresetFontInfo), opened from the
// font and colours panel. result() tells whether OK (or a double click) ended it.
class PresetFontColorPanel : public QDialog {
    Q_OBJECT
public:
    explicit PresetFontColorPanel(QWidget* parent = nullptr);

    // Selects the first scheme.
    void initialize();
    bool result() const { return m_bResult; }
    // Fills rec with the selected scheme; NO and rec unchanged when none is selected.
    bool fontAttribute(FontAttribRec* rec) const;

    void OKButton();
    void CancelButton();
    void reject() override;
    void doubleAction();

    int numberOfRowsInTableView() const;
    QString tableViewObjectValueForRow(int row) const;

    QListWidget* mFontTraitTable;

private:
    bool m_bResult = false;
};
