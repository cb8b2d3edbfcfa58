#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <string>

class DrillSessionFilesList;
class DrillSessionSets;
struct DrillRec;

// What the two drill selection panels hold and decide, with no widget: the
// drill sets they offer, the drills of the set shown, and which drill to
// offer first, so that repeated runs step through a set.
class DrillChoice {
public:
    static constexpr const char* kWarmupSet = "# Warm-up";
    static constexpr const char* kLastWarmupDrill = "LastWarmupDrill";
    static constexpr const char* kLastDrillSet = "LastDrillSet";
    static constexpr const char* kLastDrill = "LastDrill";

    DrillChoice();
    ~DrillChoice();

    // The drill after the one named (names match exactly), the named one
    // itself when it is the last; the first when the name is empty or not
    // found; -1 for a list without drills.
    static int preselectRow(const DrillSessionFilesList& list, const QString& remembered);

    // The warm-up set. When it is missing, "WarmupDrillNotFoundErr" is shown
    // and the first drill set is used; with no set at all there are no drills.
    void loadWarmup();
    // The catalog of every drill set but "# Warm-up" (found without regard
    // to case); the set's names in catalog order.
    QStringList loadOtherSets();
    // The catalog index of "LastDrillSet" (without regard to case), 0 when it
    // is empty or missing; -1 with no set.
    int lastSetIndex() const;
    // Loads the drills of the catalog's set i (none for an index out of range).
    void loadSet(int index);

    // The drills shown; nullptr before a load, or with no set.
    const DrillSessionFilesList* drills() const { return m_drills.get(); }
    int drillCount() const;
    QStringList drillNames() const;
    // nullptr for a row out of range. Valid until the next load.
    const DrillRec* drillAt(int row) const;
    // The set shown, Mac Roman ("" with none).
    const std::string& setName() const { return m_setName; }
    int setIndex() const { return m_setIndex; }

    // Drops the lists.
    void release();

private:
    std::unique_ptr<DrillSessionSets> m_sets;
    std::unique_ptr<DrillSessionFilesList> m_drills;
    std::string m_setName;
    int m_setIndex = -1;
};
