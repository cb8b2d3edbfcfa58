/*
 * Runs the dialogs in which a set and one of its items are chosen. SetListPanel owns the widgets,
 * the selection and the two preferences, LoadSetFilePanel fills the lists from catalogs, and
 * LoadDrillTextPanel picks the catalogs for drill texts. Both initializeWithKeys and a choice in
 * the pop-up lead to loadByIndex, which gets the names through the virtual makeItems. A table row
 * equals the catalog index, so the selected row fetches the file directly. initializeWithKeys must
 * come first, as it records the keys that loadByIndex and storeChoice use.
 */
#include "reader/panels/LoadDrillTextPanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/users/CurrentPrefs.h"
#include "foundation/stores/DrillFilesList.h"
#include "foundation/stores/DrillTextSets.h"
#include "platform/StringTables.h"

using platform::StringTables;

// ---------------------------------------------------------------- SetListPanel

SetListPanel::SetListPanel(const QString& title, const QString& setLabel, bool keepSelection, QWidget* parent)
    : QDialog(parent), m_keepSelection(keepSelection)
{
    setWindowTitle(title);
    setModal(true);

    m_setMenu = new QComboBox(this);
    m_itemList = new QListWidget(this);
    m_itemList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_itemList->setMinimumSize(300, 240);
    auto* cancel = new QPushButton(StringTables::text("Error", "Cancel"), this);
    cancel->setAutoDefault(false);
    mOKButton = new QPushButton(StringTables::text("Error", "OK"), this);
    mOKButton->setDefault(true);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(setLabel, this));
    top->addWidget(m_setMenu, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(mOKButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_itemList, 1);
    layout->addLayout(buttons);

    connect(m_setMenu, &QComboBox::activated, this, &SetListPanel::setMenuChosen);
    connect(m_itemList, &QListWidget::doubleClicked, this, &SetListPanel::doubleAction);
    // Remembers the last selected row and, with keepSelection, selects it again when the selection
    // is lost. Selecting it fires this signal once more, but then the first branch runs, so it
    // does not loop.
    connect(m_itemList, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_itemList->selectedItems().isEmpty())
            m_lastRow = m_itemList->currentRow();
        else if (m_keepSelection && m_lastRow >= 0 && m_lastRow < m_itemList->count())
            m_itemList->setCurrentRow(m_lastRow);
    });
    connect(mOKButton, &QPushButton::clicked, this, &SetListPanel::OKButton);
    connect(cancel, &QPushButton::clicked, this, &SetListPanel::CancelButton);
}

void SetListPanel::initializeWithKeys(const std::string& setPref, const std::string& itemPref)
{
    m_bResult = false;
    m_pPrefForSet = setPref;
    m_pPrefForText = itemPref;
    const QStringList sets = makeSets();
    m_setMenu->clear();
    m_setMenu->addItems(sets);
    // An unknown name gives -1, which max turns into 0, the first set. The look-up needs the
    // catalog that makeSets has just built.
    const int index = std::max(0, indexOfSet(CurrentPrefs::instance().stringValue(setPref)));
    // Setting the index in code does not emit activated, hence the explicit loadByIndex below.
    if (!sets.isEmpty())
        m_setMenu->setCurrentIndex(index);
    // Without sets no list of an earlier run stays on show.
    loadByIndex(sets.isEmpty() ? -1 : index);
}

void SetListPanel::loadByIndex(int index)
{
    const QStringList items = makeItems(index);
    // Forgotten before the list is cleared, so that a row of the old set is not selected again in
    // the new one.
    m_lastRow = -1;
    m_itemList->clear();
    m_itemList->addItems(items);
    if (!items.isEmpty()) {
        // The stored item name is looked up in whichever set is shown; if the set lacks it, row 0
        // is taken.
        const int row = std::max(0, indexOfItem(CurrentPrefs::instance().stringValue(m_pPrefForText)));
        m_itemList->setCurrentRow(row);
        m_itemList->scrollToItem(m_itemList->item(row));
    }
    mOKButton->setEnabled(!items.isEmpty());
}

void SetListPanel::setMenuChosen() { loadByIndex(m_setMenu->currentIndex()); }

void SetListPanel::doubleAction()
{
    if (mOKButton->isEnabled())
        OKButton();
}

int SetListPanel::selectedRow() const
{
    // The current item can be unselected, for example after a Ctrl-click, so being current is not
    // enough.
    const QListWidgetItem* item = m_itemList->currentItem();
    return item && item->isSelected() ? m_itemList->row(item) : -1;
}

void SetListPanel::storeChoice(int row)
{
    // The row must exist, since item(row) is null outside the table; OKButton has checked that.
    CurrentPrefs::instance().setStringValueForKey(m_setMenu->currentText(), m_pPrefForSet);
    CurrentPrefs::instance().setStringValueForKey(m_itemList->item(row)->text(), m_pPrefForText);
}

void SetListPanel::finishOK()
{
    m_bResult = true;
    QDialog::accept();
}

void SetListPanel::OKButton()
{
    const int row = selectedRow();
    if (row < 0)
        return; // nothing chosen: the panel stays open
    storeChoice(row);
    finishOK();
}

void SetListPanel::CancelButton() { reject(); }

// Escape and closing the window also arrive here through QDialog, so they end with the same false
// result as CancelButton.
void SetListPanel::reject()
{
    m_bResult = false;
    QDialog::reject();
}

QStringList SetListPanel::namesOf(const LeafCat& catalog)
{
    QStringList names;
    for (int i = 0; i < catalog.count(); ++i)
        names << catalog.getStringAtIndex(i);
    return names;
}

QString SetListPanel::selectedSetName() const { return m_setMenu->currentText(); }

// ---------------------------------------------------------------- LoadSetFilePanel

QStringList LoadSetFilePanel::makeSets()
{
    m_sets = makeSetCatalog();
    return namesOf(*m_sets);
}

int LoadSetFilePanel::indexOfSet(const QString& name) const { return m_sets ? m_sets->indexOfEqualString(name) : -1; }

QStringList LoadSetFilePanel::makeItems(int setIndex)
{
    // Dropped first, so that for an index without a set indexOfItem and selectedFilePath find no
    // files instead of those of the set before. The empty list then makes loadByIndex disable OK.
    m_files.reset();
    if (!m_sets || setIndex < 0 || setIndex >= m_sets->count())
        return {};
    m_files = makeFileList(m_sets->macRomanAtIndex(setIndex));
    return namesOf(*m_files);
}

int LoadSetFilePanel::indexOfItem(const QString& name) const
{
    return m_files ? m_files->indexOfEqualString(name) : -1;
}

QString LoadSetFilePanel::selectedFilePath() const
{
    const int row = selectedRow();
    return row < 0 || !m_files ? QString() : QString::fromStdString(m_files->getFSRefAtIndex(row).path);
}

// ---------------------------------------------------------------- LoadDrillTextPanel

LoadDrillTextPanel::LoadDrillTextPanel(QWidget* parent)
    : LoadSetFilePanel(StringTables::text("Display", "LoadDrillTextTitle"),
                       StringTables::text("Display", "LoadDrillTextSet"), true, parent)
{
    mDrillTextSetMenu = m_setMenu;
    mDrillTextList = m_itemList;
}

std::unique_ptr<LeafCat> LoadDrillTextPanel::makeSetCatalog() const { return std::make_unique<DrillTextSets>(); }

std::unique_ptr<LeafCat> LoadDrillTextPanel::makeFileList(const std::string& setName) const
{
    return std::make_unique<DrillFilesList>(setName);
}
