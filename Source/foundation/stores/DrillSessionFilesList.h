#pragma once
#include <QString>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/stores/DrillSessionRec.h"

// The drills of one drill set, loaded whole, edited in memory and written back
// whole by saveToFile. Kept sorted by compareDrillNames after loading, adding
// and duplicating. Drill pointers stay valid until their drill is removed.
//
// A damaged set file (a negative session count, sessions or a header running
// past the end of the file) shows "DrillDataBaseInvalid": the drills before
// the damage are listed, and the file is never rewritten from such a list, so
// nothing more of it is lost.
class DrillSessionFilesList {
public:
    // Keeps the set name (Mac Roman) and loads the set (generateList).
    explicit DrillSessionFilesList(const std::string& setName);

    void generateList();
    // The drills of a set file's bytes, in file order, sessions stored without
    // the speech marker given the default pace. NO when the bytes are damaged;
    // drills then holds the drills before the damage.
    static bool parseDrills(std::string_view bytes, std::vector<std::unique_ptr<DrillRec>>& drills);
    // Refuses a set that was damaged when read ("DrillDataBaseInvalid").
    bool saveToFile();
    // For a damaged set: asks whether to save anyway ("DrillSetDamagedSave",
    // Yes/No); with Yes the damaged file is kept aside and the list saved.
    // Otherwise the same as saveToFile.
    bool saveToFileAskingForDamaged();

    int count() const { return static_cast<int>(m_pDrillListArray.size()); }
    const char* getSetName() const { return m_setName.c_str(); }
    bool isDamaged() const { return m_bDamaged; }

    // Owned by the list; nullptr out of range or when no name matches.
    DrillRec* drillAtIndex(int index) const;
    // Names match exactly (case counts).
    DrillRec* drillByName(const char* name) const;
    int indexOfEqualString(const std::string& name) const;
    QString stringAtIndex(int index) const;
    // With "DrillDataBaseInvalid" (0) for an empty list and "DrillSessionInvalid"
    // (the first drill's count) for an index out of range.
    int sessionCountAtIndex(int index) const;

    // The name is cut to 79 bytes.
    void addNewDrillFromSessionWithName(const DrillSessionRec& session, const std::string& name);
    void duplicateDrillAtIndexWithName(int index, const std::string& name);
    void removeDrillAtIndex(int index);
    // NO for a bad index or a drill that holds the most sessions a header can count.
    bool addSessionAtIndex(const DrillSessionRec& session, int drillIndex);
    void updateSessionForSessionAtIndex(const DrillSessionRec& session, int sessionIndex, int drillIndex);
    void removeSessionIndexAtIndex(int sessionIndex, int drillIndex);

private:
    void sortDrills();
    bool validSession(int sessionIndex, int drillIndex) const;

    std::string m_setName;
    std::vector<std::unique_ptr<DrillRec>> m_pDrillListArray;
    bool m_bDamaged = false;
    bool writeList(const std::string& path);
};
