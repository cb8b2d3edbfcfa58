#pragma once
#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One line of a user list: name, password and class, Mac Roman. "none" as
// the password sets none, "none" as the class puts the user in none.
struct ImportUserRec {
    std::string name;
    std::string password;
    std::string className;
    int line = 0; // in the file, from 1
};

// What reading a user list gave: every user, or the first line that stops
// the import (nothing is created then) and why.
struct UserListParse {
    std::vector<ImportUserRec> records;
    int badLine = 0;  // 0 when every line was read
    QString reason;   // the message of the bad line, without its number
    bool ok() const { return badLine == 0; }
    // The message shown for the bad line: its number, then the reason.
    QString message() const;
};

// The user-list text: lines of name D password D class (D ";" or a tab),
// ended by CR, LF or CR LF, each at most 255 characters. The name runs to the
// first D, the password to the next, the class is the rest of the line.
// Leading blanks and Ds are cleaned from each field; a line whose name is
// then empty is skipped. A line stops the import when it is too long, lacks
// a delimiter, names "Admin" in any case or a name that cannot name a user
// folder, or holds a password longer than 127 bytes.
class UserListParser {
public:
    static constexpr size_t kMaxLineLength = 255;
    static constexpr size_t kMaxPasswordLength = 127;
    static constexpr const char* kNone = "none";

    // ";" for row 0 of the panel's choice, else a tab.
    static char delimiterForRow(int row) { return row == 0 ? ';' : '\t'; }
    // Leading blanks, Ds, blanks and Ds again; trailing blanks stay.
    static void cleanNameWithDelimiter(std::string& field, char delimiter);
    // The file's bytes: UTF-8 when they are valid UTF-8 (a byte-order mark
    // dropped), else Mac Roman.
    static UserListParse parse(std::string_view fileBytes, char delimiter);
};

// One user of an import as planned: added, or replacing an existing user's
// password and class.
struct PlannedUser {
    ImportUserRec rec;
    bool replaces = false;
};

// Who an import adds, replaces and leaves alone. For each listed user who is
// already a user (or came earlier in the same list), ask answers the
// question: 1 Replace, 2 Do Not Replace, 3 Replace All (asked no more in
// this import). existingUsers: the users now, "Admin" left out.
class UserImportPlan {
public:
    using Ask = std::function<int(const ImportUserRec&)>;
    static std::vector<PlannedUser> plan(const std::vector<ImportUserRec>& records,
                                         const std::vector<QString>& existingUsers, const Ask& ask);
    // The question for a listed user who exists (type 3, severity 0).
    static QString replaceQuestion(const std::string& macRomanName);
};

// Carries out a plan: every password is hashed first (on several threads),
// then the users' folders are made and their passwords written in list order,
// and the classes are loaded once and written once.
struct ImportOutcome {
    bool canceled = false; // stopped while hashing: nothing was written
    int added = 0;
    int replaced = 0;
    std::vector<std::string> failed; // users whose folder or password could not be stored
    bool classesSaved = true;
};

class UserImport {
public:
    // progress(done, total) is called on this thread now and then while the
    // passwords are hashed; answering NO cancels the import before anything
    // is written.
    using Progress = std::function<bool(int done, int total)>;
    static ImportOutcome apply(const std::vector<PlannedUser>& plan, const Progress& progress = {});
};
