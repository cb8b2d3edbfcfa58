#pragma once
#include <string>

#include "foundation/base/FileRef.h"

// What the folder-per-set stores (comprehension tests, drill texts) share. A
// store is a folder of the data folder ("Tests", "DrillText"); each set is a
// subfolder named as the set. Names are Mac Roman and are found without regard
// to case in the spelling they have on disk. Built-in sets (names beginning
// with "#") are never created, changed or removed here.
namespace setfolders {

// <data folder><store>/ (UTF-8).
std::string storeFolder(const char* store);
// The entry of folder named like macRomanName without regard to case, in its
// disk spelling (UTF-8), else the name itself.
std::string onDisk(const std::string& folder, const std::string& macRomanName);
// <store folder><set>/; "" when the set name can't be a folder name.
std::string setFolderPath(const char* store, const std::string& setName);
// <set folder><file>; "" when either name can't be a file name.
std::string filePath(const char* store, const std::string& setName, const std::string& fileName);
// The path as the disk spells it (UTF-8, so a data folder below a home named
// in any script works) with its NUL into a 1024-byte buffer; NO (buffer
// emptied) when it is empty or too long.
bool toPathBuffer(const std::string& utf8Path, char* buffer);

// 0 with the store folder's reference, or -43 when it is missing.
int parentRef(const char* store, FileRef* ref);
// NO when a set of that name exists in any case, the name is built in or
// can't be a folder name, or the folder can't be made.
bool createSet(const char* store, const std::string& setName);
// Creates the new set and copies the old set's files into it; NO when the old
// set is missing, the new one can't be created, or nothing could be copied.
bool duplicateSet(const char* store, const std::string& oldSet, const std::string& newSet);
// Deletes the set's files and then its folder; YES when the folder is gone.
bool removeSet(const char* store, const std::string& setName);

} // namespace setfolders
