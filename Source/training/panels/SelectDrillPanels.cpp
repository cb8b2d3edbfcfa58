/*
 * Runs the two drill selection panels on one shared table. A panel's initialize loads a set into
 * m_choice and passes a row to showDrills, which fills the table; from then on the selected row is
 * the index by which drills are fetched from m_choice. Table and m_choice must therefore change
 * together. Begin checks the drill, lets the subclass save it through storeChoice and accepts,
 * while Done sets m_bDone and rejects. The second panel adds a pop-up of sets and a clipboard box
 * to the shared layout.
 */
#include "training/panels/SelectDrillPanels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/base/LeafAlert.h"
#include "foundation/base/ObjUtils.h"
#include "foundation/stores/DrillSessionRec.h"
#include "foundation/users/CurrentPrefs.h"
#include "platform/MacRoman.h"
#include "platform/StringTables.h"

namespace {
QString text(const char* key) { return platform::StringTables::text(QStringLiteral("Display"), QString::fromLatin1(key)); }
void refuse(const char* key)
{
    LeafAlert::messageWithTypeAndSeverity(platform::StringTables::text(QStringLiteral("Error"), QLatin1String(key)), 0, 1);
}
} // namespace

// ---------------------------------------------------------------- the table both share

DrillTablePanel::DrillTablePanel(const char* titleKey, const char* introKey, QWidget* parent) : ModalPanel(parent)
{
    setWindowTitle(text(titleKey));
    auto* intro = new QLabel(text(introKey), this);
    intro->setWordWrap(true);
    mDrillTextList = new QListWidget(this);
    mDrillTextList->setSelectionMode(QAbstractItemView::SingleSelection);
    mDoneButton = new QPushButton(text("DrillDone"), this);
    mBeginDrillButton = new QPushButton(text("DrillBegin"), this);
    mBeginDrillButton->setDefault(true);
    // Keeps Done from becoming the default button when it takes the focus, so Return stays with
    // Begin.
    mDoneButton->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(mDoneButton);
    buttons->addWidget(mBeginDrillButton);
    m_column = new QVBoxLayout(this);
    m_column->addWidget(intro);
    m_column->addWidget(new QLabel(text("DrillListLabel"), this));
    m_column->addWidget(mDrillTextList, 1);
    m_column->addLayout(buttons);
    resize(440, 360);

    connect(mDrillTextList, &QListWidget::itemSelectionChanged, this, [this] { updateBegin(); });
    connect(mDrillTextList, &QListWidget::itemDoubleClicked, this, [this] { doubleAction(); });
    connect(mBeginDrillButton, &QPushButton::clicked, this, &DrillTablePanel::BeginDrillButton);
    connect(mDoneButton, &QPushButton::clicked, this, &DrillTablePanel::DoneButton);
}

// Index 1 is just after the intro, so the controls land above the list's label.
void DrillTablePanel::addControls(QWidget* controls) { m_column->insertWidget(1, controls); }

// The button row is the last item of the column, so inserting at count - 1 places the widget right
// above it. With intro, controls, label, table and buttons the count is 5, and the widget goes in
// at index 4.
void DrillTablePanel::addBelowTable(QWidget* widget) { m_column->insertWidget(m_column->count() - 1, widget); }

int DrillTablePanel::selectedRow() const
{
    const QList<QListWidgetItem*> items = mDrillTextList->selectedItems();
    return items.isEmpty() ? -1 : mDrillTextList->row(items.front());
}

// Without a selection selectedRow gives -1, and Begin is disabled when drillAt answers nullptr for
// it.
void DrillTablePanel::updateBegin() { mBeginDrillButton->setEnabled(m_choice.drillAt(selectedRow()) != nullptr); }

void DrillTablePanel::showDrills(int row)
{
    mDrillTextList->clear();
    mDrillTextList->addItems(m_choice.drillNames());
    // A row outside the table, such as the -1 passed when no drills are loaded, leaves the table
    // without a selection.
    if (row >= 0 && row < mDrillTextList->count()) {
        mDrillTextList->setCurrentRow(row);
        mDrillTextList->scrollToItem(mDrillTextList->item(row));
    }
    // Called outright because filling the table without selecting a row need not emit
    // itemSelectionChanged, and Begin would keep its former state.
    updateBegin();
}

const DrillRec* DrillTablePanel::getDrillRecAndSetName(std::string* setName) const
{
    const DrillRec* drill = m_choice.drillAt(selectedRow());
    // setName may be null. Without a drill it is emptied, so the caller does not keep a name from
    // an earlier call.
    if (setName)
        *setName = drill ? m_choice.setName() : std::string();
    return drill;
}

void DrillTablePanel::BeginDrillButton()
{
    const DrillRec* drill = m_choice.drillAt(selectedRow());
    if (!drill)
        return;
    // The panel stays open after the refusal and nothing is stored, so the user can select another
    // drill.
    if (drill->sessions.empty()) {
        refuse("DrillNoSessionsErr");
        return;
    }
    storeChoice(*drill);
    m_bDone = false;
    m_bCanceled = false;
    accept();
}

void DrillTablePanel::DoneButton()
{
    m_bDone = true;
    // Goes to the base class's reject, since this class's own reject calls DoneButton and would
    // recurse.
    ModalPanel::reject();
}

// ---------------------------------------------------------------- warm-up drills

SelectWarmupDrillPanel::SelectWarmupDrillPanel(QWidget* parent)
    : DrillTablePanel("WarmupDrillTitle", "WarmupDrillIntro", parent)
{
}

void SelectWarmupDrillPanel::initialize()
{
    // Cleared at each start, so a panel used again does not report the Done of its last run.
    m_bDone = false;
    m_choice.loadWarmup();
    const DrillSessionFilesList* drills = m_choice.drills();
    // drills() can be null, and preselectRow takes a reference, so that case passes -1 and selects
    // nothing.
    showDrills(drills ? DrillChoice::preselectRow(*drills, CurrentPrefs::instance().stringValue(DrillChoice::kLastWarmupDrill))
                      : -1);
}

void SelectWarmupDrillPanel::storeChoice(const DrillRec& drill)
{
    // The drill's name is Mac Roman and the preferences take a QString, hence the conversion.
    CurrentPrefs::instance().setStringValueForKey(platform::MacRoman::toQString(drill.header.name),
                                                  DrillChoice::kLastWarmupDrill);
}

// ---------------------------------------------------------------- the other drill sets

SelectDrillPanel::SelectDrillPanel(QWidget* parent) : DrillTablePanel("DrillTitle", "DrillIntro", parent)
{
    auto* setRow = new QWidget(this);
    auto* row = new QHBoxLayout(setRow);
    row->setContentsMargins(0, 0, 0, 0);
    mDrillSetMenu = new QComboBox(setRow);
    row->addWidget(new QLabel(text("DrillSetLabel"), setRow));
    row->addWidget(mDrillSetMenu, 1);
    // The base constructor has already built the column, which addControls and addBelowTable need.
    addControls(setRow);
    mUseClipboardCheck = new QCheckBox(text("DrillUseClipboard"), this);
    addBelowTable(mUseClipboardCheck);

    connect(mDrillSetMenu, &QComboBox::activated, this, [this] { DrillSetMenu(); });
    // clicked is emitted for the user's clicks and not for setChecked, so unchecking the box in
    // code does not run SelectClipboard again.
    connect(mUseClipboardCheck, &QCheckBox::clicked, this, [this] { SelectClipboard(); });
}

void SelectDrillPanel::initialize()
{
    m_bDone = false;
    mUseClipboardCheck->setChecked(false);
    mDrillSetMenu->clear();
    mDrillSetMenu->addItems(m_choice.loadOtherSets());
    // Remembered before the drills are loaded, so that picking the opening set again in the pop-up
    // counts as no change.
    m_currentIndex = m_choice.lastSetIndex();
    if (m_currentIndex < 0) {
        showDrills(-1);
        return;
    }
    mDrillSetMenu->setCurrentIndex(m_currentIndex);
    loadDrillsBySetIndex(m_currentIndex, true);
}

bool SelectDrillPanel::useClipboardText() const { return mUseClipboardCheck->isChecked(); }

void SelectDrillPanel::loadDrillsBySetIndex(int index, bool useLastDrill)
{
    m_choice.loadSet(index);
    const DrillSessionFilesList* drills = m_choice.drills();
    if (!drills) {
        showDrills(-1);
        return;
    }
    // A null string stands for no last drill, so a set picked from the pop-up does not look for a
    // drill name saved earlier.
    const QString last = useLastDrill ? CurrentPrefs::instance().stringValue(DrillChoice::kLastDrill) : QString();
    showDrills(DrillChoice::preselectRow(*drills, last));
}

void SelectDrillPanel::DrillSetMenu()
{
    const int index = mDrillSetMenu->currentIndex();
    // activated is also emitted when the current set is picked again; returning here keeps the
    // selected drill instead of reloading the list.
    if (index == m_currentIndex)
        return;
    m_currentIndex = index;
    loadDrillsBySetIndex(index, false);
}

void SelectDrillPanel::SelectClipboard()
{
    // Tested when the box is checked and not again at Begin, so the clipboard may have changed by
    // the time a session reads it.
    if (mUseClipboardCheck->isChecked() && !ObjUtils::validPasteBoardData()) {
        refuse("ClipboardEmpty");
        mUseClipboardCheck->setChecked(false);
    }
}

void SelectDrillPanel::storeChoice(const DrillRec& drill)
{
    CurrentPrefs& prefs = CurrentPrefs::instance();
    // The set's name is read from the pop-up at the index m_choice holds, so the pop-up must keep
    // the order in which loadOtherSets returned the names.
    prefs.setStringValueForKey(mDrillSetMenu->itemText(m_choice.setIndex()), DrillChoice::kLastDrillSet);
    prefs.setStringValueForKey(platform::MacRoman::toQString(drill.header.name), DrillChoice::kLastDrill);
}
