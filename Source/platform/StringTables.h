#pragma once
#include <QString>
#include <string>

namespace platform {

// The string tables of the resources: "Error", "Display", "Tooltips", "Wizard",
// "Tips". A table is the folder resources/strings/<Table>/; every *.strings
// file in it adds keys (files are read in name order; a later one wins a key
// both hold). Lines read `Key = Text` (the first "=" ends the key; blanks
// around the text are dropped); "#" starts a comment line; \n, \t and \\ in
// a text are escapes. A missing key reads as the key itself.
class StringTables {
public:
    static QString text(const QString& table, const QString& key);
    // The same text converted to Mac Roman, for callers that format byte strings.
    static std::string macRoman(const QString& table, const QString& key);
    static bool contains(const QString& table, const QString& key);
    // Forget what was loaded (after the resources folder changes).
    static void reload();
};

} // namespace platform
