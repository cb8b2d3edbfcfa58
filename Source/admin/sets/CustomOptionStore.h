#pragma once
#include <string>

// Stores the current reading options under a name in a custom option set:
// a new name is appended, an existing one (compared exactly, as the set
// compares) is replaced in its place, and a built-in ("#") set takes none.
// Names are Mac Roman, cut at 62 bytes as every stored option name is.
class CustomOptionStore {
public:
    enum class Result { Added, Replaced, ReadOnlySet, NoName, Failed };
    static Result addOrReplaceOption(const std::string& optionName, const std::string& setName);
};
