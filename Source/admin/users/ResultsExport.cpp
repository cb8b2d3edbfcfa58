/*
 * Builds the export text from the users' filtered results and writes it, and counts or deletes
 * stored results. text() joins header() and one line() per result; line() sends the stored names
 * through cell() or readMode(), so that no name can add a column or a row. The same delimiter must
 * go to every part of one export.
 */
#include "admin/users/ResultsExport.h"

#include <cstdio>
#include <cstring>

#include "foundation/base/ObjUtils.h"
#include "foundation/stores/FilterOptions.h"
#include "foundation/stores/ScoresList.h"
#include "foundation/users/LeafAdmin.h"
#include "platform/AtomicFile.h"
#include "platform/MacRoman.h"
#include "training/results/ResultsReport.h"

namespace {

// Taking the array by reference keeps its size known, so a name without a NUL ends at the field's
// end. The view points into the record and must not outlive it.
std::string_view field(const char (&name)[ScoreRec::kNameSize])
{
    return std::string_view(name, strnlen(name, ScoreRec::kNameSize));
}

std::string withoutBreaks(std::string_view text, char delimiter)
{
    std::string out(text);
    for (char& c : out)
        if (c == delimiter || c == '\r' || c == '\n')
            c = ' ';
    return out;
}

} // namespace

std::string ResultsExport::header(char d)
{
    // The header comes to 81 bytes with its seven delimiters, well within the buffer.
    char buffer[160];
    std::snprintf(buffer, sizeof buffer,
                  "User Name%cWords/Min%cComprehension Score%cDate%cTime%cRead Mode%cStory Set%cStory Name\r", d, d, d,
                  d, d, d, d);
    return buffer;
}

std::string ResultsExport::cell(std::string_view text, char delimiter)
{
    std::string out = withoutBreaks(text, delimiter);
    // With ";" as delimiter, "=Sum;1" first becomes "=Sum 1" and then "'=Sum 1".
    if (!out.empty() && std::strchr("=+-@", out.front()))
        out.insert(out.begin(), '\'');
    return out;
}

std::string ResultsExport::readMode(const ScoreRec& rec, char delimiter)
{
    if (rec.normalMode)
        return "Self-Paced (Non-Flashing)";
    // The names stand inside a longer field that starts with "Paced", so they need their breaks
    // removed but no leading quote.
    return "Paced Flashing (Option Set => " + withoutBreaks(field(rec.optionSet), delimiter) + ") (Option => " +
           withoutBreaks(field(rec.option), delimiter) + ")";
}

std::string ResultsExport::line(std::string_view userName, const ScoreRec& rec, char d)
{
    // The cut comes before the cleaning, so an added quote can make the field 255 bytes long.
    std::string out = cell(userName.substr(0, kMaxUserNameLength), d);
    out += d;
    out += std::to_string(rec.speed);
    // The order of this list is the order of the header's columns after the speed.
    for (const std::string& f : {ResultsReport::scoreText(rec.percent), std::string(ObjUtils::formatDateDT(rec.time)),
                                 std::string(ObjUtils::formatTimeDT(rec.time)), readMode(rec, d),
                                 cell(field(rec.setName), d), cell(field(rec.storyName), d)}) {
        out += d;
        out += f;
    }
    out += '\r';
    return out;
}

int ResultsExport::storedResultCount(const std::vector<std::string>& users)
{
    int count = 0;
    for (const std::string& user : users) {
        // A new list for each user, so no results carry over from the one before.
        ScoresList list;
        list.initWithUser(user);
        count += list.count();
    }
    return count;
}

std::string ResultsExport::text(const std::vector<std::string>& users, char d)
{
    std::string out = header(d);
    for (const std::string& user : users) {
        FilteredScoresList list;
        // Unlike storedResultCount this applies the export filter, so the text can hold fewer
        // lines than that count.
        list.initWithFilterTypeAndUserName(FilteredScoresList::kExportType, user);
        for (int i = 0; i < list.count(); ++i)
            out += line(user, *list.getScoreAtIndex(i), d);
    }
    return out;
}

bool ResultsExport::write(const std::string& path, std::string_view text, std::string* error)
{
    return platform::AtomicFile::write(path, text, 0666, error);
}

// ---------------------------------------------------------------- ResultsUsers

std::vector<std::string> ResultsUsers::macRoman(const QStringList& users)
{
    std::vector<std::string> out;
    out.reserve(size_t(users.size()));
    for (const QString& user : users) {
        std::string mac;
        // The answer can be shorter than the list given, so positions in the two need not match.
        if (platform::MacRoman::fromQStringStrict(user, mac))
            out.push_back(std::move(mac));
    }
    return out;
}

std::vector<std::string> ResultsUsers::deleteResults(const std::vector<std::string>& users)
{
    LeafAdmin& admin = LeafAdmin::instance();
    std::vector<std::string> left;
    for (const std::string& user : users) {
        admin.deleteScoreFile(user);
        // Success is judged by the file being gone, so a user who had no results file counts as
        // done.
        if (admin.doesScoreFileExist(user))
            left.push_back(user);
    }
    return left;
}
