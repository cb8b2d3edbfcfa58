/*
 * Runs a modal dialog in which a pop-up of sets decides which files the table lists.
 * initializeWithSetPrefAndTextPref makes the sets and loadByIndex fills the table for one of them;
 * this cannot happen in the constructor, where the subclass's makeSets and makeFiles are not yet
 * reachable. Pop-up rows match indexes in m_sets, and table rows those in m_files, so each pair
 * must be refilled together and in the same order. OKButton stores the choice, while reject leaves
 * the preferences alone.
 */
#include "LoadDrillTextPanel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "CurrentPrefs.h"
#include "DrillFilesList.h"
#include "DrillTextSets.h"
#include "StringTables.h"

using platform::StringTables;

// ---------------------------------------------------------------- LoadSetFilePanel

LoadSetFilePanel::LoadSetFilePanel(const QString& title, const QString& setLabel, bool keepSelection,
                                   QWidget* parent)
    : QDialog(parent), m_keepSelection(keepSelection)
{
    setWindowTitle(title);
    setModal(true);

    m_setMenu = new QComboBox(this);
    m_fileList = new QListWidget(this);
    m_fileList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_fileList->setMinimumSize(300, 240);
    auto* cancel = new QPushButton(StringTables::text("Error", "Cancel"), this);
    // Buttons in a dialog are auto-default at first; with the focus on Cancel, Return would then
    // press it instead of OK.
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
    layout->addWidget(m_fileList, 1);
    layout->addLayout(buttons);

    // activated is sent for the user's choices only, so filling the pop-up from code does not load
    // a list for every change.
    connect(m_setMenu, &QComboBox::activated, this, &LoadSetFilePanel::setMenuChosen);
    connect(m_fileList, &QListWidget::doubleClicked, this, &LoadSetFilePanel::doubleAction);
    // Ctrl-clicking the selected row would leave none selected. With m_keepSelection the
    // remembered row is selected again: after row 2 is cleared, setCurrentRow(2) brings it back,
    // and this handler runs once more, now with a selection, and stops there.
    connect(m_fileList, &QListWidget::itemSelectionChanged, this, [this] {
        const int row = m_fileList->currentRow();
        if (!m_fileList->selectedItems().isEmpty())
            m_lastRow = row;
        else if (m_keepSelection && m_lastRow >= 0 && m_lastRow < m_fileList->count())
            m_fileList->setCurrentRow(m_lastRow);
    });
    connect(mOKButton, &QPushButton::clicked, this, &LoadSetFilePanel::OKButton);
    connect(cancel, &QPushButton::clicked, this, &LoadSetFilePanel::CancelButton);
}

void LoadSetFilePanel::initializeWithSetPrefAndTextPref(const std::string& setPref, const std::string& textPref)
{
    // The panel can be run again, so the answer of an earlier run must not linger.
    m_bResult = false;
    m_pPrefForSet = setPref;
    m_pPrefForText = textPref;
    m_sets = makeSets();
    m_setMenu->clear();
    for (int i = 0; i < m_sets->count(); ++i)
        m_setMenu->addItem(m_sets->getStringAtIndex(i));
    // A stored name that is no longer in the list gives a negative index, which becomes the first
    // set.
    const int index = std::max(0, m_sets->indexOfEqualString(CurrentPrefs::instance().stringValue(setPref)));
    if (m_sets->count() > 0) {
        m_setMenu->setCurrentIndex(index);
        // setCurrentIndex does not send activated, so the files are loaded by hand.
        loadByIndex(index);
    } else {
        // Nothing to choose: no list of an earlier run stays on show.
        m_files.reset();
        m_fileList->clear();
        mOKButton->setEnabled(false);
    }
}

void LoadSetFilePanel::loadByIndex(int index)
{
    m_files = makeFiles(m_sets ? m_sets->macRomanAtIndex(index) : std::string());
    // Forgotten before the table is cleared, so the selection handler cannot bring back a row
    // number that belonged to the previous set.
    m_lastRow = -1;
    m_fileList->clear();
    for (int i = 0; i < m_files->count(); ++i)
        m_fileList->addItem(m_files->getStringAtIndex(i));
    if (m_files->count() > 0) {
        const int row =
            std::max(0, m_files->indexOfEqualString(CurrentPrefs::instance().stringValue(m_pPrefForText)));
        // This also selects the row, and through the selection handler sets m_lastRow.
        m_fileList->setCurrentRow(row);
        m_fileList->scrollToItem(m_fileList->item(row));
    }
    mOKButton->setEnabled(m_files->count() > 0);
}

void LoadSetFilePanel::setMenuChosen() { loadByIndex(m_setMenu->currentIndex()); }

void LoadSetFilePanel::doubleAction()
{
    if (mOKButton->isEnabled())
        OKButton();
}

int LoadSetFilePanel::selectedRow() const
{
    // The current item can be unselected, as the focus stays on a row after its selection is
    // cleared; both are therefore checked.
    const QListWidgetItem* item = m_fileList->currentItem();
    return m_files && item && item->isSelected() ? m_fileList->row(item) : -1;
}

void LoadSetFilePanel::OKButton()
{
    const int row = selectedRow();
    if (row < 0)
        return; // nothing chosen: the panel stays open
    m_bResult = true;
    // Names are stored rather than row numbers, so the choice is found again when the lists
    // change. Both are written before accept, so they are in place when exec returns.
    CurrentPrefs::instance().setStringValueForKey(m_setMenu->currentText(), m_pPrefForSet);
    CurrentPrefs::instance().setStringValueForKey(m_files->getStringAtIndex(row), m_pPrefForText);
    QDialog::accept();
}

void LoadSetFilePanel::CancelButton() { reject(); }

// Escape and closing the window end here as well as Cancel, so result() is false after each of
// them.
void LoadSetFilePanel::reject()
{
    m_bResult = false;
    QDialog::reject();
}

// Reads the table as it stands, so it also works after the panel has closed, until the lists are
// loaded again.
QString LoadSetFilePanel::selectedFilePath() const
{
    const int row = selectedRow();
    return row < 0 ? QString() : QString::fromStdString(m_files->getFSRefAtIndex(row).path);
}

QString LoadSetFilePanel::selectedSetName() const { return m_setMenu->currentText(); }

// ---------------------------------------------------------------- LoadDrillTextPanel

LoadDrillTextPanel::LoadDrillTextPanel(QWidget* parent)
    : LoadSetFilePanel(StringTables::text("Display", "LoadDrillTextTitle"),
                       StringTables::text("Display", "LoadDrillTextSet"), true, parent)
{
    // Second names for the base class's widgets, which Qt's parent ownership deletes; they must
    // not be deleted through these pointers.
    mDrillTextSetMenu = m_setMenu;
    mDrillTextList = m_fileList;
}

std::unique_ptr<LeafCat> LoadDrillTextPanel::makeSets() const { return std::make_unique<DrillTextSets>(); }

std::unique_ptr<LeafCat> LoadDrillTextPanel::makeFiles(const std::string& setName) const
{
    return std::make_unique<DrillFilesList>(setName);
}
