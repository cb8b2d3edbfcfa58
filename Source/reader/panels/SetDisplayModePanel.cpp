/*
 * Lets the user pick a display mode, one of its options and the number that goes with the option,
 * and writes the three with the remainder flag into the current options. The selected mode decides
 * the rows of the options table, and the mode and option rows together give an option code, which
 * sets the number's range and word. So changes run in one direction: mode, options table, option
 * code, range, remainder box. Selections the panel makes itself run under SelectionGuard, which
 * keeps the selection handler out. Nothing is stored until OKButton.
 */
#include "reader/panels/SetDisplayModePanel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/options/CurrentOptions.h"
#include "reader/panels/OptionPanelRules.h"
#include "reader/panels/OptionPanelWidgets.h"
#include "platform/StringTables.h"

namespace dm = panelrules::displaymode;

namespace {

QString display(const QString& key) { return platform::StringTables::text(QStringLiteral("Display"), key); }

// Set while the panel changes selections itself, so the selection handler
// does not run again from inside (shared by every instance, like the tables'
// handler is).
bool s_changingSelection = false;

// Raises the flag for its own lifetime and then puts back the earlier value instead of false, so
// guards can nest. reloadOptionsTable holds one while it calls selectRow, which takes its own;
// when the inner one ends the flag is still true.
class SelectionGuard {
public:
    SelectionGuard() : m_saved(s_changingSelection) { s_changingSelection = true; }
    ~SelectionGuard() { s_changingSelection = m_saved; }

private:
    bool m_saved;
};

QListWidget* makeTable(QWidget* parent)
{
    auto* t = new QListWidget(parent);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    return t;
}

} // namespace

SetDisplayModePanel::SetDisplayModePanel(QWidget* parent) : ModalPanel(parent)
{
    setWindowTitle(display(QStringLiteral("DisplayModeTitle")));

    mDisplayModeTableView = makeTable(this);
    mDisplayModeOptionsTableView = makeTable(this);
    for (int r = 0; r < numberOfRowsInTableView(mDisplayModeTableView); ++r)
        mDisplayModeTableView->addItem(tableViewObjectValueForRow(mDisplayModeTableView, r));
    mDisplayModeTableView->setFixedWidth(mDisplayModeTableView->sizeHintForColumn(0) + 40);
    // The options table is still empty here, so its width is measured from a long title rather
    // than from its items.
    mDisplayModeOptionsTableView->setMinimumWidth(
        mDisplayModeOptionsTableView->fontMetrics().horizontalAdvance(QStringLiteral("Highlight Eye Fixations on Single Line")) + 40);
    // Five rows is the number of modes and also the longest option list, so neither table needs to
    // grow when the mode changes.
    const int rows = mDisplayModeTableView->sizeHintForRow(0) * 5 + 8;
    mDisplayModeTableView->setFixedHeight(rows);
    mDisplayModeOptionsTableView->setFixedHeight(rows);

    mDisplayModeText = new QLabel(this);
    mDisplayModeText->setWordWrap(true);
    mDisplayModeText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mDisplayModeText->setMinimumHeight(mDisplayModeText->fontMetrics().lineSpacing() * 3);
    mDisplayModeOptionsCountEdit = new NumberField(3, this);
    mDisplayModeOptionsCountStepper = new Stepper(1, this);
    mDisplayModeOptionsCountText = new QLabel(this);
    mDisplayModeOptionsResidualCheck = new QCheckBox(display(QStringLiteral("DisplayModeResidual")), this);

    // An option that hides the number or the remainder box leaves their room
    // empty: the tables stay where they are under the pointer.
    for (QWidget* w : std::initializer_list<QWidget*>{mDisplayModeOptionsCountEdit, mDisplayModeOptionsCountStepper,
                                                      mDisplayModeOptionsCountText, mDisplayModeOptionsResidualCheck}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }

    auto* tables = new QHBoxLayout;
    auto* modeColumn = new QVBoxLayout;
    modeColumn->addWidget(new QLabel(display(QStringLiteral("DisplayModeModes")), this));
    modeColumn->addWidget(mDisplayModeTableView);
    auto* optionColumn = new QVBoxLayout;
    optionColumn->addWidget(new QLabel(display(QStringLiteral("DisplayModeOptions")), this));
    optionColumn->addWidget(mDisplayModeOptionsTableView);
    tables->addLayout(modeColumn);
    tables->addLayout(optionColumn, 1);

    auto* count = new QHBoxLayout;
    count->addWidget(mDisplayModeOptionsCountEdit);
    count->addWidget(mDisplayModeOptionsCountStepper);
    count->addWidget(mDisplayModeOptionsCountText, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tables);
    layout->addWidget(mDisplayModeText);
    layout->addLayout(count);
    layout->addWidget(mDisplayModeOptionsResidualCheck);
    layout->addSpacing(8);
    layout->addLayout(okCancelRow(this));

    // Connected after the mode table has been filled and the widgets the handler uses exist.
    for (QListWidget* t : {mDisplayModeTableView, mDisplayModeOptionsTableView})
        connect(t, &QListWidget::itemSelectionChanged, this, [this, t] { tableViewSelectionDidChange(t); });
    connect(mDisplayModeOptionsCountEdit, &NumberField::editingFinished, this,
            &SetDisplayModePanel::DisplayModeOptionsCountEdit);
    connect(mDisplayModeOptionsCountStepper, &Stepper::stepped, this, &SetDisplayModePanel::DisplayModeOptionsCountStepper);
}

int SetDisplayModePanel::rowFromModeAndFromOption(int mode, int option) { return dm::rowFromModeAndFromOption(mode, option); }

int SetDisplayModePanel::optionFromModeIndexAndOptionIndex(int modeRow, int optionRow)
{
    return dm::optionFromModeIndexAndOptionIndex(modeRow, optionRow);
}

// Gives -1 when nothing is selected; the callers pass that on or test for it. The current row is
// not used because it can remain after the selection has been taken away.
int SetDisplayModePanel::selectedRow(const QListWidget* table)
{
    const QList<QListWidgetItem*> items = table->selectedItems();
    return items.isEmpty() ? -1 : table->row(items.first());
}

// A row outside the table clears the selection, which is how a stored mode that is not listed ends
// up with no mode selected.
void SetDisplayModePanel::selectRow(QListWidget* table, int row)
{
    SelectionGuard guard;
    if (row < 0 || row >= table->count()) {
        table->clearSelection();
        return;
    }
    table->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    table->scrollToItem(table->item(row));
}

int SetDisplayModePanel::numberOfRowsInTableView(const QListWidget* table) const
{
    if (table == mDisplayModeTableView)
        return dm::kModeCount;
    // The count depends on the selected mode, so the mode must be selected before the options
    // table is filled. With no mode the row is -1 and the count 0.
    if (table == mDisplayModeOptionsTableView)
        return dm::optionRowCount(selectedRow(mDisplayModeTableView));
    return 0;
}

QString SetDisplayModePanel::tableViewObjectValueForRow(const QListWidget* table, int row) const
{
    if (table == mDisplayModeTableView)
        return dm::modeTitle(row);
    if (table == mDisplayModeOptionsTableView)
        return dm::optionTitle(selectedRow(mDisplayModeTableView), row);
    return {};
}

void SetDisplayModePanel::reloadOptionsTable()
{
    SelectionGuard guard;
    // Read before clear() discards the selection. The row is kept if the new list is long enough:
    // row 4 of a five-row mode falls back to 0 in a mode with three rows, while row 2 stays.
    int row = selectedRow(mDisplayModeOptionsTableView);
    mDisplayModeOptionsTableView->clear();
    const int count = numberOfRowsInTableView(mDisplayModeOptionsTableView);
    for (int r = 0; r < count; ++r)
        mDisplayModeOptionsTableView->addItem(tableViewObjectValueForRow(mDisplayModeOptionsTableView, r));
    if (row < 0 || row >= count)
        row = 0;
    selectRow(mDisplayModeOptionsTableView, row);
}

// Loads the current options into the widgets; call it before each exec. The mode is selected
// first, then the options table is rebuilt for it, and only then can the option row be selected.
void SetDisplayModePanel::initialize()
{
    // accept() does not touch this flag, so it has to be cleared here for canceled() to be false
    // after OK; reject() sets it again.
    m_bCanceled = false;
    OptionsRec rec;
    CurrentOptions::instance().getOptions(&rec);
    const DisplayModeRec& d = rec.displayMode;

    mDisplayModeTableView->setFocus();
    selectRow(mDisplayModeTableView, d.mode);
    reloadOptionsTable();
    // An option the mode does not list gives row 0, so the first option is shown selected and OK
    // would store that one.
    const int optionRow = rowFromModeAndFromOption(d.mode, d.modeOpt);
    selectRow(mDisplayModeOptionsTableView, optionRow);

    setDisplayModeTextByIndex(d.mode);
    // The number must be in the field before the range is set below, because setting the range
    // clamps whatever the field holds.
    mDisplayModeOptionsCountEdit->setValue(d.modeOptNum);
    mDisplayModeOptionsResidualCheck->setChecked(d.modeOptCombineRes);
    // The range shown is the one of the option row shown, so a stored option
    // that the mode does not offer is not measured by another option's range.
    const int modeRow = selectedRow(mDisplayModeTableView);
    setDisplayModeOptionsTextByIndex(modeRow < 0 ? d.modeOpt : optionFromModeIndexAndOptionIndex(modeRow, optionRow));
}

void SetDisplayModePanel::setDisplayModeTextByIndex(int mode)
{
    const QString key = dm::modeDescriptionKey(mode);
    mDisplayModeText->setText(key.isEmpty() ? QString() : display(key));
}

// Takes an option code, not a row. The limits are kept in members because the field and stepper
// handlers need them later.
void SetDisplayModePanel::setDisplayModeOptionsTextByIndex(int modeOpt)
{
    const dm::NumberRange range = dm::rangeForOption(modeOpt);
    m_minValue = range.min;
    m_maxValue = range.max;
    mDisplayModeOptionsCountText->setText(range.word);
    mDisplayModeOptionsCountEdit->setVisible(range.shown);
    mDisplayModeOptionsCountStepper->setVisible(range.shown);
    // The clamp changes the number itself, so going back to an option with a wider range does not
    // bring the earlier number back. It comes before the remainder box is updated, since that
    // depends on the number.
    mDisplayModeOptionsCountEdit->clampTo(m_minValue, m_maxValue);
    updateResidualVisibility();
}

bool SetDisplayModePanel::displayResidual() const
{
    return dm::displayResidual(panelrules::clampValue(mDisplayModeOptionsCountEdit->value(), INT32_MIN, INT32_MAX),
                               selectedRow(mDisplayModeTableView), selectedRow(mDisplayModeOptionsTableView));
}

// Only the visibility changes; the box keeps its check while hidden, and OKButton stores that
// state either way.
void SetDisplayModePanel::updateResidualVisibility() { mDisplayModeOptionsResidualCheck->setVisible(displayResidual()); }

void SetDisplayModePanel::DisplayModeOptionsCountEdit()
{
    mDisplayModeOptionsCountEdit->clampTo(m_minValue, m_maxValue);
    updateResidualVisibility();
}

void SetDisplayModePanel::DisplayModeOptionsCountStepper()
{
    // The number is clamped inside applyTo. The box is updated afterwards because a step from 1 to
    // 2 can make the remainder apply, and a step back can end it.
    mDisplayModeOptionsCountStepper->applyTo(mDisplayModeOptionsCountEdit, m_minValue, m_maxValue);
    updateResidualVisibility();
}

// Runs for selections made by the user in either table. A new mode starts at its first option; a
// new option just changes the number's range and word.
void SetDisplayModePanel::tableViewSelectionDidChange(QListWidget* table)
{
    if (s_changingSelection)
        return;
    SelectionGuard guard;
    // A click that only took the selection away (Control-click) puts it back
    // and changes nothing else.
    if (selectedRow(table) < 0 && table->currentRow() >= 0) {
        selectRow(table, table->currentRow());
        return;
    }

    const int modeRow = selectedRow(mDisplayModeTableView);
    int optionRow = selectedRow(mDisplayModeOptionsTableView);
    if (table == mDisplayModeTableView) {
        // Moved to row 0 before the reload, which would otherwise keep the old mode's row where it
        // still fits.
        selectRow(mDisplayModeOptionsTableView, 0);
        setDisplayModeTextByIndex(modeRow);
        reloadOptionsTable();
        // The value read above belongs to the old list, so it is replaced before the option code
        // is looked up.
        optionRow = 0;
    }
    setDisplayModeOptionsTextByIndex(optionFromModeIndexAndOptionIndex(modeRow, optionRow));
}

// Stores the choice and closes. isHidden() asks whether the field itself was hidden by the option,
// so an option without a number skips the clamp.
void SetDisplayModePanel::OKButton()
{
    // A number typed but not yet confirmed is brought into range like a
    // confirmed one.
    if (!mDisplayModeOptionsCountEdit->isHidden())
        DisplayModeOptionsCountEdit();
    // The options are read again and only the display mode part is changed, so the other settings
    // keep their current values.
    OptionsRec rec;
    CurrentOptions::instance().getOptions(&rec);
    DisplayModeRec& d = rec.displayMode;
    d.modeOptCombineRes = mDisplayModeOptionsResidualCheck->isChecked();
    d.modeOptNum = panelrules::clampValue(mDisplayModeOptionsCountEdit->value(), INT32_MIN, INT32_MAX);
    // With no mode selected (a stored mode outside the table) mode and option stay.
    if (const int modeRow = selectedRow(mDisplayModeTableView); modeRow >= 0) {
        d.mode = modeRow;
        // The rows are turned back into an option code here; the row number itself is not what the
        // record holds.
        d.modeOpt = optionFromModeIndexAndOptionIndex(modeRow, selectedRow(mDisplayModeOptionsTableView));
    }
    CurrentOptions::instance().setOptions(&rec);
    accept();
}
