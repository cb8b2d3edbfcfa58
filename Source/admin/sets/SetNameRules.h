#pragma once
#include <QString>
#include <string>

class LeafCat;

// What the set name dialogs refuse, each in its dialog's order. A refusal is
// the key of its "Error"-table message; an empty key accepts the name.
// Every name that becomes a folder or file also passes the one name
// validator (ObjUtils::isValidName with the 80 bytes a record holds),
// after the dialog's own checks.
class SetNameRules {
public:
    // The longest set or game-text name, in Mac Roman bytes: what a result,
    // drill or course record holds.
    static constexpr size_t kMaxSetNameLength = 80;

    // Create: "BlankName", "SetCreate" (built in), "StartWithBlank2", "InvalidSetName".
    static QString createRefusal(const QString& name);
    // Duplicate: as create, then "DuplicateSetName" when the catalog holds the
    // name without regard to case.
    static QString duplicateRefusal(const QString& name, const LeafCat& catalog);
    // Import: "BlankName", "SetImport" or "GameImport", "StartWithBlank1", "InvalidSetName".
    static QString importRefusal(const QString& name, bool isSet);
    // Remove: "RemoveReadOnlySet" or "RemoveReadOnlyGameText" for a built-in name.
    static QString removeRefusal(const QString& name, bool isSet);
    // Export: a place the export may go (the data folder's "ImportExport", or
    // anywhere outside the data folder).
    static bool exportPathAllowed(const QString& path);

    // The name's Mac Roman form when it may name a set's folder or file.
    static bool validSetName(const QString& name, std::string* macRoman = nullptr);
};
