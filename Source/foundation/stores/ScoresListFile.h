#pragma once
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "platform/Plist.h"

struct ScoreRec;

// The results file as ScoresList reads and writes it: what identifies one
// version of it on disk, its results decoded, its bytes written in one pass,
// and the versions read or written lately, kept in memory. Main thread only.
namespace scoresfile {

// One version of a file on disk. A file replaced by a rename is another
// inode; one written in place has another size or change time (to the
// nanosecond the file system keeps).
struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const Stamp& o) const;
};
// Of the file itself (a link is not followed); none when there is no file.
std::optional<Stamp> stampOf(const std::string& path);

// The results of a file in file order. kept[i] holds the dictionary as read
// when results[i] does not say all of it (keys of another program, a name
// that does not fit a field, another order); nullptr when it does.
struct Contents {
    std::vector<ScoreRec> results;
    std::vector<std::shared_ptr<const platform::PlistValue>> kept;

    void clear();
    // Appends one result as the file holds it, and the same as a record.
    void append(const platform::PlistValue& entry, ScoreRec decoded);
    void append(const ScoreRec& rec);
    // Results the records say all of.
    void assign(std::vector<ScoreRec>&& plain);
    void erase(size_t index);
};

// The dictionary a result is stored as, and back.
platform::PlistValue encode(const ScoreRec& rec);
ScoreRec decode(const platform::PlistValue& entry);
// YES when encode(decode(entry)) is entry.
bool saysAll(const platform::PlistValue& entry, const ScoreRec& decoded);

// The file's bytes ({"Scores": [...]} as an XML property list), written in
// one pass; byte for byte what the property-list writer makes of it.
std::string toXml(const Contents& contents);
// Reads, in one pass, a file that holds nothing but results of the kind this
// program writes: each with the eight keys in encode()'s order and kinds and
// names that fit their fields, in XML with none but the five named entities.
// NO for anything else (out then holds nothing), which the property-list
// reader reads in full; what this one reads, that one reads the same.
bool readPlain(std::string_view xml, std::vector<ScoreRec>& out);

// Versions read or written lately: recall fills out when path was last seen
// with this stamp. A few files are kept; the one used longest ago makes way.
bool recall(const std::string& path, const Stamp& stamp, Contents& out);
void remember(const std::string& path, const Stamp& stamp, const Contents& contents);
void forgetAll();
// How often a results file was read from disk since the start, for tests.
uint64_t filesRead();
void noteFileRead();

} // namespace scoresfile
