#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "foundation/stores/ScoresListFile.h"
#include "platform/Plist.h"

struct BrsRec;

// One comprehension-test result.
struct ScoreRec {
    static constexpr size_t kNameSize = 81;      // Mac Roman, NUL-terminated
    static constexpr size_t kMaxNameLength = 80; // what a field holds

    int32_t speed = 0;   // words per minute
    int32_t percent = 0; // comprehension; -1 for a cancelled test
    // Seconds since 1 January 2001 00:00 GMT. Held as a double: a float steps
    // by a minute at today's dates, which made results of one minute tie.
    double time = 0;
    char storyName[kNameSize] = {};
    char setName[kNameSize] = {};
    char optionSet[kNameSize] = {}; // forced-speed tests only
    char option[kNameSize] = {};    // forced-speed tests only
    uint8_t normalMode = 0;         // 1 self-paced, 0 forced-speed

    // Copies a Mac Roman name into a field, cut to kMaxNameLength bytes.
    static void copyName(char (&field)[kNameSize], std::string_view macRoman);
};

// The (story, set) pairs met so far, for "only the first take of each story
// of each set" in one pass over a list. It keeps pointers: the records must
// outlive it.
class ScoreTestKeys {
public:
    explicit ScoreTestKeys(size_t expected = 0) { m_keys.reserve(expected); }
    // YES when this result's story and set were not met before.
    bool insert(const ScoreRec& rec) { return m_keys.insert(&rec).second; }
    bool contains(const ScoreRec& rec) const { return m_keys.count(&rec) != 0; }

private:
    struct Hash {
        size_t operator()(const ScoreRec* r) const;
    };
    struct Same {
        bool operator()(const ScoreRec* a, const ScoreRec* b) const;
    };
    std::unordered_set<const ScoreRec*, Hash, Same> m_keys;
};

// The results of one user, kept in the user's "Testres3m.db" (a property list
// {"Scores": [one dictionary per result, in the order logged]}) and written
// back whole, in one pass, at every change. Names are Mac Roman in memory,
// UTF-8 in the file.
//
// What was read stays in memory while the file on disk is unchanged, so a
// list of the same file made later reads nothing. A change first reads the
// file again when another program (or another list) changed it since this
// list read it, so the change lands on what is there now and never writes
// stale results over it.
//
// A file that cannot be understood is never written over: the next change
// first moves it aside to "Testres3m.db.damaged" (or ".damaged-2", ...) and
// starts a new list; a file that cannot be read at all is left alone and
// changes are not stored.
class ScoresList {
public:
    static constexpr const char* kFileName = "Testres3m.db";

    enum class FileState {
        NoFile,     // no results file (or no user): an empty list
        Read,       // the file was read
        Damaged,    // the file is not a results list; kept until a change sets it aside
        SetAside,   // the damaged file now lies at setAsidePath()
        Unreadable, // a file is there but could not be read; it is never written
    };

    ScoresList() = default;
    // Remembers the name and loads that user's results.
    void initWithUser(const std::string& macRomanUserName);

    int count() const { return static_cast<int>(m_pScoresList.results.size()); }
    // NO when the index is outside the list.
    bool scoreAtIndex(ScoreRec* out, int index) const;
    // Appends and saves; NO when the list could not be stored.
    bool addScore(const ScoreRec& rec);
    // NO when the index is outside the list or the list could not be stored.
    bool removeScoreAtIndex(int index);
    // Empties the list; the file keeps an empty "Scores" array.
    bool removeAllScores();

    // Exact comparison of the set and story names (each cut as a stored name is).
    bool isValidStoryForSet(std::string_view storyName, std::string_view setName) const;
    static bool compTestEqualTo(const ScoreRec& a, const ScoreRec& b);

    // The base reading speed by the administrator's filter; 0 when none.
    int32_t getCurrentUserBRS() const;
    // The same rule with a given filter.
    int32_t baseReadingSpeedWithFilter(const BrsRec& brs) const;
    // Whether one result counts for the base reading speed under the filter.
    static bool isValidScoreWithFilter(const ScoreRec& rec, const BrsRec& brs);

    bool loadFile();
    bool saveFile();

    const std::string& username() const { return mUsername; }
    FileState fileState() const { return m_state; }
    const std::string& setAsidePath() const { return m_setAsidePath; }
    // The results in file order (for selections that walk them all).
    const std::vector<ScoreRec>& scores() const { return m_pScoresList.results; }

private:
    std::string filePath() const;
    bool setDamagedFileAside(const std::string& path);

    std::string mUsername;
    // Reads the file again when it is no longer the version this list read
    // or wrote.
    void readAgainIfChanged();

    // The results, with the dictionary as read of each result that holds
    // more than its record, so a save writes back what it did not understand.
    scoresfile::Contents m_pScoresList;
    // The file as this list last read or wrote it; none: there was none.
    std::optional<scoresfile::Stamp> m_stamp;
    FileState m_state = FileState::NoFile;
    std::string m_setAsidePath;
};
