/*
 * Shows the key assignments and two user settings in a tabbed window and writes each change at
 * once, with no separate step to apply it. KeyMapping and CurrentPrefs own the values; the table
 * and check boxes hold copies, so code that changes keys has to call reloadData afterwards. The
 * constructor only builds the widgets, and showWindow fills them on each showing through
 * windowDidLoad and userChanged. A double click on a table row leads through editFunction to the
 * panel that changes that key.
 */
#include "reader/app/PreferenceWinController.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QKeyEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "reader/panels/ChangeKeyMapPanel.h"
#include "foundation/users/CurrentPrefs.h"
#include "reader/keys/KeyMapping.h"
#include "platform/NotificationCenter.h"
#include "platform/StringTables.h"

namespace {

QString display(const char* key) { return platform::StringTables::text(QStringLiteral("Display"), QString::fromLatin1(key)); }

} // namespace

// The Qt::Window flag makes this a window of its own even when it has a parent.
PreferenceWinController::PreferenceWinController(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("PreferenceWinController");
    setWindowTitle(display("PrefsTitle"));

    mTabView = new QTabWidget(this);

    auto* keysTab = new QWidget(mTabView);
    // Starts without rows; reloadData sets their number. Row n stands for function index n in
    // KeyMapping, so the table must not be sorted.
    mFunctionKeyTable = new QTableWidget(0, 2, keysTab);
    mFunctionKeyTable->setObjectName("mFunctionKeyTable");
    mFunctionKeyTable->setHorizontalHeaderLabels({display("PrefsFunctionColumn"), display("PrefsKeyColumn")});
    mFunctionKeyTable->horizontalHeader()->setStretchLastSection(true);
    mFunctionKeyTable->horizontalHeader()->setSectionsClickable(false);
    mFunctionKeyTable->verticalHeader()->hide();
    // Without this a double click would also open the cell's own text editor beside the key panel.
    mFunctionKeyTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mFunctionKeyTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    mFunctionKeyTable->setSelectionMode(QAbstractItemView::SingleSelection);
    mFunctionKeyTable->setColumnWidth(0, 220);
    auto* resetButton = new QPushButton(display("PrefsResetAll"), keysTab);
    resetButton->setObjectName("resetAllButton");
    auto* keysLayout = new QVBoxLayout(keysTab);
    keysLayout->addWidget(mFunctionKeyTable);
    auto* resetRow = new QHBoxLayout;
    resetRow->addStretch();
    resetRow->addWidget(resetButton);
    keysLayout->addLayout(resetRow);
    mTabView->addTab(keysTab, display("PrefsKeysTab"));

    auto* generalTab = new QWidget(mTabView);
    mShowTooltipsCheck = new QCheckBox(display("PrefsShowTooltips"), generalTab);
    mShowTooltipsCheck->setObjectName("mShowTooltipsCheck");
    mEnableWizardSoundCheck = new QCheckBox(display("PrefsWizardSound"), generalTab);
    mEnableWizardSoundCheck->setObjectName("mEnableWizardSoundCheck");
    auto* generalLayout = new QVBoxLayout(generalTab);
    generalLayout->addWidget(mShowTooltipsCheck);
    generalLayout->addWidget(mEnableWizardSoundCheck);
    generalLayout->addStretch();
    mTabView->addTab(generalTab, display("PrefsGeneralTab"));

    // Closed with its button or with Escape, as any small window.
    auto* close = new QPushButton(display("CloseButton"), this);
    close->setObjectName("closeButton");
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mTabView);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(460, 480);

    // Made once and used again for each edit; as a child of this window it is deleted with it.
    mChangeKeyMapPanel = new ChangeKeyMapPanel(this);

    // The lambda drops the row and column the signal carries; editFunction takes the table's
    // current row instead.
    connect(mFunctionKeyTable, &QTableWidget::cellDoubleClicked, this, [this] { doubleAction(); });
    connect(resetButton, &QPushButton::clicked, this, &PreferenceWinController::resetAllButton);
    // clicked, unlike toggled, is not sent by setChecked. Loading the values in userChanged
    // therefore neither writes them back nor posts a notification.
    connect(mShowTooltipsCheck, &QCheckBox::clicked, this, &PreferenceWinController::showTooltipsCheck);
    connect(mEnableWizardSoundCheck, &QCheckBox::clicked, this, &PreferenceWinController::enableWizardSoundCheck);
}

PreferenceWinController::~PreferenceWinController() = default;

void PreferenceWinController::showWindow()
{
    // Read on every showing, not only the first: another user may have logged
    // on since, and the boxes and keys must be theirs.
    windowDidLoad();
    show();
    // When the window is already open, show changes nothing, and these two calls bring it to the
    // front.
    raise();
    activateWindow();
}

void PreferenceWinController::windowDidLoad()
{
    mTabView->setCurrentIndex(0);
    userChanged();
}

// Refreshes the keys and boxes but leaves the chosen tab alone, unlike windowDidLoad, which
// returns to the first tab.
void PreferenceWinController::userChanged()
{
    reloadData();
    const CurrentPrefs& prefs = CurrentPrefs::instance();
    mShowTooltipsCheck->setChecked(prefs.boolValue("Tooltips"));
    mEnableWizardSoundCheck->setChecked(prefs.boolValue("MenuSound"));
}

int PreferenceWinController::numberOfRowsInTableView() const { return KeyMapping::functionCount(); }

// Column 0 gives the function, any other column its key. The row goes to KeyMapping unchecked, so
// it has to lie between 0 and the row count less one.
QString PreferenceWinController::tableViewObjectValueForTableColumnRow(int column, int row) const
{
    const std::string text =
        column == 0 ? KeyMapping::functionByIndex(row) : KeyMapping::instance().keyStrokeByIndex(row);
    return QString::fromStdString(text);
}

void PreferenceWinController::reloadData()
{
    const int rows = numberOfRowsInTableView();
    // Taken before the row count changes, so the user's place can be restored at the end; -1 when
    // no row is current.
    const int selected = mFunctionKeyTable->currentRow();
    mFunctionKeyTable->setRowCount(rows);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < 2; ++column) {
            QTableWidgetItem* item = mFunctionKeyTable->item(row, column);
            // Rows just added have no items yet. Later calls reuse the items and only change their
            // text, and the table owns them once set.
            if (!item) {
                item = new QTableWidgetItem;
                mFunctionKeyTable->setItem(row, column, item);
            }
            item->setText(tableViewObjectValueForTableColumnRow(column, row));
        }
    // With 5 rows, a selected row 4 is selected again; if only 4 rows are left, it is out of range
    // and nothing is selected here.
    if (selected >= 0 && selected < rows)
        mFunctionKeyTable->selectRow(selected);
}

void PreferenceWinController::doubleAction() { editFunction(); }

void PreferenceWinController::editFunction()
{
    const int row = mFunctionKeyTable->currentRow();
    // Covers an empty table and no current row, where currentRow is -1.
    if (row < 0 || row >= numberOfRowsInTableView())
        return;
    mChangeKeyMapPanel->initializeWithIndex(row);
    // Blocks until the panel is closed. Its result is not looked at; the reload below shows
    // whatever KeyMapping then holds.
    mChangeKeyMapPanel->exec();
    mChangeKeyMapPanel->hide();
    reloadData();
}

void PreferenceWinController::resetAllButton()
{
    // Acts on the shared KeyMapping, so the table's copies are out of date until the reload.
    KeyMapping::instance().defaultValues();
    reloadData();
}

void PreferenceWinController::showTooltipsCheck()
{
    const bool on = mShowTooltipsCheck->isChecked();
    CurrentPrefs::instance().setBOOLValueForKey(on, "Tooltips");
    // Posted after the value is stored, so a receiver that reads the preference finds the new
    // state.
    platform::NotificationCenter::instance().postFlag("TurnOnToolTipsNotification", on);
}

void PreferenceWinController::enableWizardSoundCheck()
{
    CurrentPrefs::instance().setBOOLValueForKey(mEnableWizardSoundCheck->isChecked(), "MenuSound");
}

void PreferenceWinController::keyPressEvent(QKeyEvent* event)
{
    // A plain QWidget does not close on Escape as a dialog does. Escape with a modifier such as
    // Shift is passed on to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
