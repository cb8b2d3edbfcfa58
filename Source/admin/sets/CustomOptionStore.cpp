/*
 * Searches the fixed-size records of a set file for the name, then either has CustomOptionsFiles
 * append a new record or overwrites the found one in memory and writes the whole file back.
 * Nothing is written before the set name, the option name and the file have passed their checks.
 */
#include "admin/sets/CustomOptionStore.h"

#include <algorithm>
#include <cstring>

#include "foundation/base/ObjUtils.h"
#include "foundation/options/CurrentOptions.h"
#include "foundation/options/CustomOptionsFiles.h"
#include "foundation/options/OptionsRec.h"
#include "platform/AtomicFile.h"

namespace {

std::string storedName(const std::string& bytes, size_t at)
{
    // A name that fills its field has no terminating NUL, so the scan stops at kNameSize.
    const char* name = bytes.data() + at + optionspcfile::kName;
    return std::string(name, strnlen(name, OptionsPCRec::kNameSize));
}

} // namespace

CustomOptionStore::Result CustomOptionStore::addOrReplaceOption(const std::string& optionName,
                                                                const std::string& setName)
{
    if (ObjUtils::readOnlyName(setName))
        return Result::ReadOnlySet;
    // Without a NUL, find gives npos and the length limit wins. A name that starts with a NUL
    // comes out empty and is refused below.
    const std::string name =
        optionName.substr(0, std::min(optionName.find('\0'), CustomOptionsFiles::kMaxAddedNameLength));
    if (name.empty())
        return Result::NoName;

    std::string path, bytes;
    if (!CustomOptionsFiles::getFilePathFromFileName(path, setName) ||
        CustomOptionsFiles::checkWritable(path) != ObjUtils::kNoErr ||
        CustomOptionsFiles::readSetFile(path, bytes) != ObjUtils::kNoErr)
        return Result::Failed;

    constexpr size_t kRecord = optionspcfile::kRecordSize;
    size_t found = std::string::npos;
    // Visits whole records only, so a short tail is never read as one; of several equal names the
    // first is replaced.
    for (size_t at = 0; at + kRecord <= bytes.size(); at += kRecord)
        if (storedName(bytes, at) == name) {
            found = at;
            break;
        }
    if (found == std::string::npos)
        return CustomOptionsFiles::addOptionToSet(name, setName) ? Result::Added : Result::Failed;

    // The same record a new option gets, written over the old one in its
    // place; the whole set is written through a temporary, so a failure
    // leaves the old option.
    OptionFileRec rec;
    CurrentOptions::instance().getOptions(&rec.options);
    std::memcpy(rec.name, name.data(), std::min(name.size(), sizeof rec.name - 1));
    OptionsPCRec pc;
    CustomOptionsFiles::convertToPCRecFromOptions(&pc, &rec);
    CustomOptionsFiles::swapOptionsPC(&pc);
    encodeOptionsPCRec(pc, reinterpret_cast<unsigned char*>(bytes.data() + found));
    return platform::AtomicFile::write(path, bytes) ? Result::Replaced : Result::Failed;
}
