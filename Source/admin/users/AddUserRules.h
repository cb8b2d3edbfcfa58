#pragma once
#include <QString>
#include <optional>
#include <string>

class LeafStringList;

// Adding one user from the user panel: the refusals in their order, and the
// making of the user.
class AddUserRules {
public:
    // "UserNameBlank", "UserNameSpace", "UserNameExists" (a listed user
    // without regard to case, or any spelling of "Admin"), "InvalidUserName";
    // empty when the name may be added. users: the listed users.
    static QString nameRefusal(const QString& name, const LeafStringList& users);
    // With the administrator setting the password: "PasswordsSame" when the
    // two differ, "PasswordCharacters" when it has no Mac Roman form. The
    // password (cut to the 127 bytes a stored password counts) goes to out.
    static QString passwordRefusal(const QString& password, const QString& again, std::string& out);
    // Makes the user's folder and, with a password (empty included), stores
    // its hash. NO after telling the user why; a folder made for a user whose
    // password could not be stored is removed again.
    static bool createUser(const std::string& macRomanName, const std::optional<std::string>& password);
};
