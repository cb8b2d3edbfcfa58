/*
 * Loads drill sets and the drills of one set, and works out which row to offer first. There are
 * two paths: loadWarmup fills the drills in one step, while loadOtherSets builds a catalog from
 * which loadSet then picks. Both start with release, so the set name, the set index and the drill
 * list are replaced together.
 */
#include "training/drills/DrillChoice.h"

#include "foundation/base/LeafAlert.h"
#include "foundation/stores/DrillSessionFilesList.h"
#include "foundation/stores/DrillSessionSets.h"
#include "foundation/users/CurrentPrefs.h"
#include "platform/MacRoman.h"
#include "platform/StringTables.h"

// Defined here, where the two list classes are complete, because the unique_ptr members need that
// to destroy them.
DrillChoice::DrillChoice() = default;
DrillChoice::~DrillChoice() = default;

int DrillChoice::preselectRow(const DrillSessionFilesList& list, const QString& remembered)
{
    if (list.count() == 0)
        return -1;
    if (remembered.isEmpty())
        return 0;
    const int found = list.indexOfEqualString(platform::MacRoman::fromQString(remembered));
    // With five drills, remembering row 2 offers row 3, and remembering row 4 offers row 4 again.
    if (found < 0)
        return 0;
    // The last drill is offered again rather than wrapping to the first.
    return found + 1 < list.count() ? found + 1 : found;
}

void DrillChoice::release()
{
    m_drills.reset();
    m_sets.reset();
    m_setName.clear();
    m_setIndex = -1;
}

void DrillChoice::loadWarmup()
{
    release();
    // This catalog is local and m_sets stays empty, so after loadWarmup a call to loadSet loads
    // nothing and lastSetIndex gives -1. The index stored below counts the full catalog, unlike
    // the one loadSet stores, which counts the catalog without the warm-up set.
    DrillSessionSets sets;
    int index = sets.indexOfEqualString(QLatin1String(kWarmupSet));
    if (index < 0) {
        LeafAlert::messageWithTypeAndSeverity(
            platform::StringTables::text(QStringLiteral("Error"), QStringLiteral("WarmupDrillNotFoundErr")), 0, 0);
        index = sets.count() > 0 ? 0 : -1;
    }
    if (index < 0)
        return;
    m_setIndex = index;
    m_setName = sets.macRomanAtIndex(index);
    m_drills = std::make_unique<DrillSessionFilesList>(m_setName);
}

QStringList DrillChoice::loadOtherSets()
{
    release();
    m_sets = std::make_unique<DrillSessionSets>();
    // Removed before the names are collected, so a position in the returned list is also the index
    // loadSet expects.
    m_sets->deleteItemWithName(QLatin1String(kWarmupSet));
    QStringList names;
    for (int i = 0; i < m_sets->count(); ++i)
        names << m_sets->getStringAtIndex(i);
    return names;
}

int DrillChoice::lastSetIndex() const
{
    if (!m_sets || m_sets->count() == 0)
        return -1;
    const int index = m_sets->indexOfEqualString(CurrentPrefs::instance().stringValue(kLastDrillSet));
    return index < 0 ? 0 : index;
}

void DrillChoice::loadSet(int index)
{
    // Cleared before the range check, so a bad index leaves no drills from the previous set
    // behind.
    m_drills.reset();
    m_setName.clear();
    m_setIndex = -1;
    if (!m_sets || index < 0 || index >= m_sets->count())
        return;
    m_setIndex = index;
    m_setName = m_sets->macRomanAtIndex(index);
    m_drills = std::make_unique<DrillSessionFilesList>(m_setName);
}

int DrillChoice::drillCount() const { return m_drills ? m_drills->count() : 0; }

QStringList DrillChoice::drillNames() const
{
    QStringList names;
    for (int i = 0; i < drillCount(); ++i)
        names << m_drills->stringAtIndex(i);
    return names;
}

const DrillRec* DrillChoice::drillAt(int row) const { return m_drills ? m_drills->drillAtIndex(row) : nullptr; }
