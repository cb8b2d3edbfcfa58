#pragma once
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

struct ScoreRec;

// The results export text (Mac Roman): a header line and one line per
// result, eight fields split by the delimiter (a tab for a class, ";" for one
// user or everyone), every line ended by a carriage return alone. Results
// are those of each user's export-filtered list (the logged-on user's export
// filter), users in the order given.
//
// Names are written as stored, with two exceptions so a spreadsheet reads
// every line as eight plain cells: the delimiter, CR and LF inside a name
// become a blank, and a field that would begin with "=", "+", "-" or "@"
// (a formula to a spreadsheet) gets a leading "'".
class ResultsExport {
public:
    static constexpr size_t kMaxUserNameLength = 254;

    // Tab for row 1 (a class), ";" for rows 0 and 2.
    static char delimiterForRow(int row) { return row == 1 ? '\t' : ';'; }
    static std::string header(char delimiter);
    static std::string line(std::string_view macRomanUserName, const ScoreRec& rec, char delimiter);
    // One field as it is written.
    static std::string cell(std::string_view text, char delimiter);
    // "Self-Paced (Non-Flashing)" or "Paced Flashing (Option Set => s) (Option => o)",
    // the report's read mode with the option names made cells. The score
    // column is the report's (ResultsReport::scoreText).
    static std::string readMode(const ScoreRec& rec, char delimiter);

    // Every stored result of the users, unfiltered.
    static int storedResultCount(const std::vector<std::string>& macRomanUsers);
    // The whole export text.
    static std::string text(const std::vector<std::string>& macRomanUsers, char delimiter);
    // Written whole through a temporary file, replacing a file of that name.
    static bool write(const std::string& path, std::string_view text, std::string* error);
};

// Whom the result panels' rows name.
class ResultsUsers {
public:
    // Mac Roman forms; names without one are left out (no such user folder exists).
    static std::vector<std::string> macRoman(const QStringList& users);
    // Deletes each user's results file; answers the users whose file is still there.
    static std::vector<std::string> deleteResults(const std::vector<std::string>& macRomanUsers);
};
