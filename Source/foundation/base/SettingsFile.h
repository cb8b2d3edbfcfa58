#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class PlistValue;
}

// Reading the property lists that hold settings and small stores, and
// telling the user when one of them could not be used as it was.
namespace settingsfile {

enum class ReadResult {
    Read,     // out holds the dictionary
    Missing,  // no file
    SetAside, // the file was damaged: it now lies beside as "<name>.damaged" and the user was told
    Failed,   // a file (or a folder) is there but cannot be read or set aside: leave it alone
};

// Called with a dictionary that parsed; leaves out or mends the entries of
// the wrong kind and answers true when there were none.
using Mend = std::function<bool(platform::PlistValue&)>;

// Reads a dictionary. A file that does not parse as one, or whose entries
// mend found of the wrong kind, or a link in the file's place, is set aside
// under a name that replaces no earlier one; a mended dictionary is then
// written back in its place (and handed out), so what could be read stays.
// A file that is there but cannot be read is told about (once a run).
ReadResult readDictionary(const std::string& path, platform::PlistValue& out, const Mend& mend = {});

// Renames the file to "<path>.damaged" (or "-2", "-3"... beside an earlier
// one) and tells the user; NO when it cannot be moved.
bool setAside(const std::string& path, std::string* aside = nullptr);
// The name setAside would give the file now.
std::string asideName(const std::string& path);

// What a value is expected to be. Numbers, flags and reals stand in for each
// other, as files written elsewhere may store a flag as 0 or 1.
enum class Kind { Number, String, Array, Dict };
bool isKind(const platform::PlistValue& v, Kind kind);
struct Expected {
    std::string key;
    Kind kind;
};
// Leaves out each listed key of the dictionary whose value is of another
// kind, or, with defaults, puts the default's value in its place; true when
// there was none.
bool dropWrong(platform::PlistValue& dict, const std::vector<Expected>& expected,
               const platform::PlistValue* defaults = nullptr);

} // namespace settingsfile

// One word to the user about a file, never the same word twice in a row.
namespace filenotices {

// "The file was damaged and has been kept as ..." (each time it happens).
void damagedSetAside(const std::string& path, const std::string& aside);
// The file is there but cannot be read; shown once a run for each file.
void unreadable(const std::string& path);
// A save failed: shown once until a save of that file succeeds again.
void saveFailed(const std::string& path, const std::string& reason);
void saveSucceeded(const std::string& path);
// A file the account may not change is not replaced.
void writeProtected(const std::string& path);
// Writes a whole content file (a story, a quiz, a drill text) through the
// atomic write and, when that fails, says why: a file this account may not
// change, or a failed save. NO when nothing was written.
bool writeContentFile(const std::string& path, std::string_view bytes);
// The path as the user should read it: below the data folder, relative to it.
std::string shownPath(const std::string& path);

void resetForTesting();

} // namespace filenotices
