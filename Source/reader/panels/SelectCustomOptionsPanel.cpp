/*
 * Feeds the shared set-and-list panel with custom option sets and their options, and makes the
 * chosen option the current one. makeSets loads the sets, makeItems loads the options of one set,
 * and the two indexOf methods turn a name back into a row of whatever is loaded. OKButton takes
 * the record from the loaded options and applies it whole.
 */
#include "reader/panels/SelectCustomOptionsPanel.h"

#include "reader/app/ApplyOptions.h"
#include "foundation/options/CurrentOptions.h"
#include "foundation/options/CustomOptionsFilesList.h"
#include "foundation/options/CustomOptionsSets.h"
#include "platform/NotificationCenter.h"
#include "platform/StringTables.h"

using platform::StringTables;

SelectCustomOptionsPanel::SelectCustomOptionsPanel(QWidget* parent)
    : SetListPanel(StringTables::text("Display", "CustomOptionsTitle"), StringTables::text("Display", "CustomOptionsSet"),
                   false, parent)
{
    mOptionsSetMenu = m_setMenu;
    mOptionsView = m_itemList;
}

// Defined here because the unique_ptr members can be destroyed only where their types are
// complete; the header just forward-declares them.
SelectCustomOptionsPanel::~SelectCustomOptionsPanel() = default;

void SelectCustomOptionsPanel::initialize() { initializeWithKeys("LastCustOptSet", "LastCustOption"); }

QStringList SelectCustomOptionsPanel::makeSets()
{
    m_pOptionsSets = std::make_unique<CustomOptionsSets>();
    return namesOf(*m_pOptionsSets);
}

int SelectCustomOptionsPanel::indexOfSet(const QString& name) const
{
    return m_pOptionsSets ? m_pOptionsSets->indexOfEqualString(name) : -1;
}

QStringList SelectCustomOptionsPanel::makeItems(int setIndex)
{
    // Dropped before the index check, so a bad set index leaves no options behind: indexOfItem
    // then gives -1 and OKButton finds nothing to apply.
    m_pOptionsFiles.reset();
    QStringList names;
    if (!m_pOptionsSets || setIndex < 0 || setIndex >= m_pOptionsSets->count())
        return names;
    m_pOptionsFiles = std::make_unique<CustomOptionsFilesList>(m_pOptionsSets->macRomanAtIndex(setIndex));
    for (int i = 0; i < m_pOptionsFiles->count(); ++i)
        names << m_pOptionsFiles->stringAtIndex(i);
    return names;
}

int SelectCustomOptionsPanel::indexOfItem(const QString& name) const
{
    return m_pOptionsFiles ? m_pOptionsFiles->indexOfEqualString(name) : -1;
}

void SelectCustomOptionsPanel::OKButton()
{
    const int row = selectedRow();
    const OptionFileRec* chosen = m_pOptionsFiles ? m_pOptionsFiles->optionFileRecFromIndex(row) : nullptr;
    if (!chosen)
        return; // no option chosen: the panel stays open
    // The whole record: nothing of the previous options survives.
    const OptionsRec rec = chosen->options;
    // From here on rec is a copy, so these calls do not depend on the list that owns the chosen
    // record.
    storeChoice(row);
    applyWholeOptions(rec);
    finishOK();
}
