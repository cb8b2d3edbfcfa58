#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>

#include "foundation/base/LeafCat.h"

class QComboBox;
class QListWidget;
class QPushButton;

// A modal panel with a pop-up of sets and a table of the chosen set's items.
// Two preference keys, one for the set and one for the item, preselect the
// choice, and OK writes the choice back to them; Cancel (or Escape) changes
// nothing. OK is enabled exactly when the set has items, and a double click
// acts as OK while it is. The caller initializes, runs it (exec) and reads
// result.
class SetListPanel : public QDialog {
    Q_OBJECT
public:
    // Lists the items of set i and selects the one the item key names (else
    // the first).
    void loadByIndex(int index);
    // The pop-up's action.
    void setMenuChosen();
    virtual void OKButton();
    void CancelButton();
    void doubleAction();
    void reject() override;

    bool result() const { return m_bResult; }
    QString selectedSetName() const;

    QComboBox* setPopUp() const { return m_setMenu; }
    QListWidget* itemTable() const { return m_itemList; }
    QPushButton* mOKButton;

protected:
    // keepSelection: the table never loses its selection once it has one.
    SetListPanel(const QString& title, const QString& setLabel, bool keepSelection, QWidget* parent);

    // Rebuilds the catalog of sets; their names in order.
    virtual QStringList makeSets() = 0;
    virtual int indexOfSet(const QString& name) const = 0;
    // Rebuilds the items of set i (none for -1); their names in order.
    virtual QStringList makeItems(int setIndex) = 0;
    virtual int indexOfItem(const QString& name) const = 0;

    static QStringList namesOf(const LeafCat& catalog);
    // Keeps the keys, rebuilds the sets and preselects.
    void initializeWithKeys(const std::string& setPref, const std::string& itemPref);
    // -1 when no item is selected.
    int selectedRow() const;
    // The two preferences := the pop-up's set and the item of that row.
    void storeChoice(int row);
    // Ends the run as OK.
    void finishOK();

    QComboBox* m_setMenu;
    QListWidget* m_itemList;

private:
    bool m_bResult = false;
    bool m_keepSelection;
    int m_lastRow = -1;
    std::string m_pPrefForSet;
    std::string m_pPrefForText;
};

// The load panels: the items are the files of a content set (folder catalogs).
class LoadSetFilePanel : public SetListPanel {
    Q_OBJECT
public:
    void initializeWithSetPrefAndTextPref(const std::string& setPref, const std::string& textPref)
    {
        initializeWithKeys(setPref, textPref);
    }
    // The selected file's full path; "" when none is selected.
    QString selectedFilePath() const;

protected:
    using SetListPanel::SetListPanel;
    virtual std::unique_ptr<LeafCat> makeSetCatalog() const = 0;
    // The files of a set (Mac Roman name).
    virtual std::unique_ptr<LeafCat> makeFileList(const std::string& setName) const = 0;

    QStringList makeSets() override;
    int indexOfSet(const QString& name) const override;
    QStringList makeItems(int setIndex) override;
    int indexOfItem(const QString& name) const override;

private:
    std::unique_ptr<LeafCat> m_sets;
    std::unique_ptr<LeafCat> m_files;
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
    std::unique_ptr<LeafCat> makeSetCatalog() const override;
    std::unique_ptr<LeafCat> makeFileList(const std::string& setName) const override;
};
