#pragma once
#include <QDialog>
#include <QString>
#include <memory>
#include <string>

#include "LeafCat.h"

class QComboBox;
class QListWidget;
class QPushButton;

// What the two load panels share: a pop-up of content sets, a table of the
// chosen set's files and OK/Cancel. The caller names two preference keys, one
// for the set and one for the file; the panel preselects what they hold and
// writes the new choice back on OK only. The caller sends
// initializeWithSetPrefAndTextPref, runs the panel (exec) and reads result,
// then the file and set accessors.
class LoadSetFilePanel : public QDialog {
    Q_OBJECT
public:
    void initializeWithSetPrefAndTextPref(const std::string& setPref, const std::string& textPref);
    // Lists the files of set i and selects the one the file key names (else
    // the first); OK is enabled exactly when the set has files.
    void loadByIndex(int index);
    // The pop-up's action.
    void setMenuChosen();
    void OKButton();
    void CancelButton();
    // A double click acts as OK while OK is enabled.
    void doubleAction();
    void reject() override;

    bool result() const { return m_bResult; }
    // The selected file's full path; "" when none is selected.
    QString selectedFilePath() const;
    // The pop-up's selected set.
    QString selectedSetName() const;

    QComboBox* setPopUp() const { return m_setMenu; }
    QListWidget* fileTable() const { return m_fileList; }
    QPushButton* mOKButton;

protected:
    LoadSetFilePanel(const QString& title, const QString& setLabel, bool keepSelection, QWidget* parent);
    virtual std::unique_ptr<LeafCat> makeSets() const = 0;
    // The file list of a set (Mac Roman name).
    virtual std::unique_ptr<LeafCat> makeFiles(const std::string& setName) const = 0;

    QComboBox* m_setMenu;
    QListWidget* m_fileList;

private:
    // -1 when no file is selected.
    int selectedRow() const;

    std::unique_ptr<LeafCat> m_sets;
    std::unique_ptr<LeafCat> m_files;
    bool m_bResult = false;
    bool m_keepSelection;
    int m_lastRow = -1;
    std::string m_pPrefForSet;
    std::string m_pPrefForText;
};

// Chooses a drill text of a drill-text set. The table never loses its selection.
class LoadDrillTextPanel : public LoadSetFilePanel {
    Q_OBJECT
public:
    explicit LoadDrillTextPanel(QWidget* parent = nullptr);

    void loadDrillsByIndex(int index) { loadByIndex(index); }
    void DrillTextSetMenu() { setMenuChosen(); }
    QString drillTextFileName() const { return selectedFilePath(); }
    QString drillSetName() const { return selectedSetName(); }

    QComboBox* mDrillTextSetMenu;
    QListWidget* mDrillTextList;

protected:
    std::unique_ptr<LeafCat> makeSets() const override;
    std::unique_ptr<LeafCat> makeFiles(const std::string& setName) const override;
};
