/*
 * Shows the preset colour schemes as a one-column list and hands the selected one to the caller as
 * a font record. The constructor fills the list once from PresetFontInfo; initialize resets the
 * selection and the result flag before a run. OK and a double click end in the same place, and
 * afterwards the caller checks result() and asks fontAttribute for the record.
 */
#include "reader/panels/PresetFontColorPanel.h"

#include <QFontInfo>
#include <QFontDatabase>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/base/ObjUtils.h"
#include "reader/panels/OptionPanelWidgets.h"
#include "reader/panels/PresetFontInfo.h"
#include "platform/StringTables.h"

namespace {

// The titles line up in a typewriter face. Where "Courier" falls back to a
// proportional face, the system's fixed-pitch face stands in.
QFont tableFont()
{
    QFont f = ObjUtils::fontWithNameSize("Courier", 14);
    if (!QFontInfo(f).fixedPitch()) {
        f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        f.setPointSize(14);
    }
    return f;
}

} // namespace

PresetFontColorPanel::PresetFontColorPanel(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(platform::StringTables::text(QStringLiteral("Display"), QStringLiteral("PresetColorsTitle")));
    setWindowModality(Qt::WindowModal);

    mFontTraitTable = new QListWidget(this);
    mFontTraitTable->setSelectionMode(QAbstractItemView::SingleSelection);
    mFontTraitTable->setFont(tableFont());
    for (int r = 0; r < numberOfRowsInTableView(); ++r)
        mFontTraitTable->addItem(tableViewObjectValueForRow(r));
    // Both hints are measured from the items in the table's font, so the font and the rows must be
    // set before this point.
    mFontTraitTable->setMinimumWidth(mFontTraitTable->sizeHintForColumn(0) + 30);
    mFontTraitTable->setMinimumHeight(mFontTraitTable->sizeHintForRow(0) * numberOfRowsInTableView() + 8);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mFontTraitTable);
    layout->addLayout(okCancelRow(this));

    connect(mFontTraitTable, &QListWidget::itemDoubleClicked, this, &PresetFontColorPanel::doubleAction);
}

void PresetFontColorPanel::initialize()
{
    // Cleared for each run, so a panel used twice does not report the OK of the previous run.
    m_bResult = false;
    mFontTraitTable->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
    mFontTraitTable->scrollToTop();
}

int PresetFontColorPanel::numberOfRowsInTableView() const { return PresetFontInfo::count(); }

QString PresetFontColorPanel::tableViewObjectValueForRow(int row) const
{
    const char* name = PresetFontInfo::nameAtIndex(row);
    return name ? QString::fromLatin1(name) : QString();
}

bool PresetFontColorPanel::fontAttribute(FontAttribRec* rec) const
{
    const QList<QListWidgetItem*> selected = mFontTraitTable->selectedItems();
    if (selected.isEmpty())
        return false;
    // The list row doubles as the preset index, because the constructor adds one item per preset
    // in index order. Sorting or filtering the list would return the wrong scheme.
    return PresetFontInfo::traitsAtIndex(rec, mFontTraitTable->row(selected.first()));
}

void PresetFontColorPanel::OKButton()
{
    m_bResult = true;
    accept();
}

void PresetFontColorPanel::doubleAction() { OKButton(); }

void PresetFontColorPanel::CancelButton() { reject(); }

// Escape and the close box arrive here without passing through CancelButton, so the flag is
// cleared in this override.
void PresetFontColorPanel::reject()
{
    m_bResult = false;
    QDialog::reject();
}
