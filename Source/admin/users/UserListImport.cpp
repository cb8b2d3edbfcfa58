/*
 * Imports users from a delimited text in three stages. UserListParser::parse turns the bytes into
 * records or stops at the first bad line, UserImportPlan::plan settles with the caller which
 * existing users to overwrite, and UserImport::apply hashes the passwords, makes the folders and
 * saves the classes. Parsing and planning write nothing. Names, passwords and classes travel as
 * Mac Roman bytes, with UserListParser::kNone marking a password or class that is not to be set.
 */
#include "admin/users/UserListImport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <QSet>

#include "foundation/base/ObjUtils.h"
#include "foundation/users/Classes.h"
#include "foundation/users/LeafAdmin.h"
#include "foundation/users/LeafEncryption.h"
#include "foundation/users/UsersUtils.h"
#include "platform/MacRoman.h"
#include "platform/StringTables.h"

namespace {

QString errorText(const char* key)
{
    return platform::StringTables::text(QStringLiteral("Error"), QString::fromLatin1(key));
}

// Composing first gives an accented letter the same key whether it came as one character or as a
// letter and a combining mark; folding then removes case.
QString folded(const QString& s) { return s.normalized(QString::NormalizationForm_C).toCaseFolded(); }

bool hasHighBytes(std::string_view bytes)
{
    // Where char is signed, a high byte is negative and would never compare as 0x80 or more
    // without the cast.
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Why the line's fields refuse it, or an empty text.
QString refusal(const ImportUserRec& rec)
{
    const std::string& name = rec.name;
    // Any spelling of the administrator would reach its folder and password.
    if (name == "Admin" || (!LeafAdmin::isValidUserName(name) &&
                            ObjUtils::isValidName(name, LeafAdmin::kMaxUserNameLength)))
        return errorText("UserNameExists");
    if (!LeafAdmin::isValidUserName(name))
        return errorText("InvalidUserName");
    // A stored password holds at most 127 bytes; a longer one could never be typed whole.
    if (rec.password != UserListParser::kNone && rec.password.size() > UserListParser::kMaxPasswordLength)
        return errorText("ImportPasswordLengthErr");
    return {};
}

} // namespace

QString UserListParse::message() const
{
    return errorText("ImportLineNumber").arg(badLine) + QStringLiteral("\n\n") + reason;
}

void UserListParser::cleanNameWithDelimiter(std::string& field, char delimiter)
{
    size_t from = 0;
    // Strips leading characters in four passes, blanks, delimiters, blanks, delimiters, and no
    // further. With ";" the field " ; ;Math" becomes "Math", but " ; ; ;Math" keeps " ;Math".
    // Trailing blanks stay.
    for (const char c : {' ', delimiter, ' ', delimiter})
        while (from < field.size() && field[from] == c)
            ++from;
    field.erase(0, from);
}

UserListParse UserListParser::parse(std::string_view bytes, char delimiter)
{
    UserListParse result;
    // Left in place, the UTF-8 byte order mark would become part of the first user's name.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    // Decided once for the whole text, so all lines are read alike. High bytes that do not form
    // valid UTF-8 are taken as Mac Roman already; plain ASCII is the same in both.
    const bool utf8 = hasHighBytes(bytes) && platform::MacRoman::isValidUtf8(bytes);
    const auto stop = [&result](int line, const QString& reason) {
        // Earlier good lines are dropped too, so a refused list never comes back as a partial one.
        result.records.clear();
        result.badLine = line;
        result.reason = reason;
        return result;
    };

    size_t pos = 0;
    int lineNumber = 0;
    // An empty file is one empty line; a line end after the last line ends it.
    do {
        ++lineNumber;
        size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view raw = bytes.substr(pos, end - pos);
        // After a last line without a line end this lies past the end of the bytes, which the
        // loop's condition takes as the finish.
        pos = end + 1;
        // CR LF counts as one line end, a lone CR or LF as one each. Taking the pair as two would
        // add an empty line and shift the reported numbers.
        if (end < bytes.size() && bytes[end] == '\r' && pos < bytes.size() && bytes[pos] == '\n')
            ++pos;

        std::string line;
        if (!utf8)
            line.assign(raw);
        else if (!platform::MacRoman::fromUtf8Strict(raw, line))
            return stop(lineNumber, errorText("ImportCharactersErr"));
        // Measured after conversion, so an accented letter that takes two bytes in UTF-8 counts as
        // one.
        if (line.size() > kMaxLineLength)
            return stop(lineNumber, errorText("ImportLineLengthErr"));
        const size_t first = line.find(delimiter);
        if (first == std::string::npos)
            return stop(lineNumber, errorText(delimiter == ';' ? "MissingSemiColonErr" : "MissingTabErr"));
        const size_t second = line.find(delimiter, first + 1);
        if (second == std::string::npos)
            return stop(lineNumber,
                        delimiter == ';'
                            ? QStringLiteral("The line of data was missing the ';' delimiter after the user name.")
                            : QStringLiteral("The line of data was missing the Tab delimiter after the user name."));
        ImportUserRec rec;
        rec.name = line.substr(0, first);
        rec.password = line.substr(first + 1, second - first - 1);
        // The class takes all that follows the second delimiter, so "Ann;pw;Math;x" gives the
        // class "Math;x".
        rec.className = line.substr(second + 1);
        rec.line = lineNumber;
        for (std::string* field : {&rec.name, &rec.password, &rec.className})
            cleanNameWithDelimiter(*field, delimiter);
        // A line without a name is skipped, whatever its password. The continue goes on to the
        // loop's condition, so a last line of this kind still ends the loop.
        if (rec.name.empty())
            continue;
        if (const QString why = refusal(rec); !why.isEmpty())
            return stop(lineNumber, why);
        result.records.push_back(std::move(rec));
    } while (pos < bytes.size());
    return result;
}

// ---------------------------------------------------------------- the plan

QString UserImportPlan::replaceQuestion(const std::string& macRomanName)
{
    return QStringLiteral("Warning - The user \"%1\" already exists. Do you want to continue and overwrite existing "
                          "password and class association?\nNote: if you proceed, this will not affect any user/test "
                          "data.")
        .arg(platform::MacRoman::toQString(macRomanName));
}

std::vector<PlannedUser> UserImportPlan::plan(const std::vector<ImportUserRec>& records,
                                              const std::vector<QString>& existingUsers, const Ask& ask)
{
    // Holds the existing users and the names met so far, so a second line for the same new user is
    // asked about as an overwrite.
    QSet<QString> known;
    known.reserve(qsizetype(existingUsers.size() + records.size()));
    for (const QString& user : existingUsers)
        known.insert(folded(user));
    bool replaceAll = false;
    std::vector<PlannedUser> planned;
    planned.reserve(records.size());
    for (const ImportUserRec& rec : records) {
        const QString key = folded(platform::MacRoman::toQString(rec.name));
        const bool exists = known.contains(key);
        known.insert(key);
        if (exists && !replaceAll) {
            // An answer of 1 takes this user, 3 takes this one and all later ones without asking,
            // and anything else leaves the user out. With no one to ask, existing users are left
            // out.
            const int answer = ask ? ask(rec) : 2;
            if (answer == 3)
                replaceAll = true;
            else if (answer != 1)
                continue;
        }
        planned.push_back({rec, exists});
    }
    return planned;
}

// ---------------------------------------------------------------- carrying it out

namespace {

// The stored form of every password to set, hashed on several threads (each
// hash is costly by design). nullopt for a password that could not be hashed.
bool hashAll(const std::vector<PlannedUser>& plan, std::vector<std::optional<std::string>>& hashes,
             const UserImport::Progress& progress)
{
    // Holds positions in the plan, so each hash lands beside its user although lines without a
    // password are passed over.
    std::vector<size_t> todo;
    for (size_t i = 0; i < plan.size(); ++i)
        if (plan[i].rec.password != UserListParser::kNone)
            todo.push_back(i);
    // Sized before the threads start: each worker then writes only its own element, and the vector
    // never moves under them.
    hashes.assign(plan.size(), std::nullopt);
    // Also keeps the upper bound of the clamp below at 1 or more; it must not be less than the
    // lower bound.
    if (todo.empty())
        return true;

    std::atomic<size_t> next{0};
    std::atomic<int> done{0};
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable changed;
    // Each hash takes 64 MiB for its moment and memory bandwidth bounds them:
    // past four threads they come no faster.
    const unsigned threads =
        std::clamp<unsigned>(std::thread::hardware_concurrency(), 1u, std::min<unsigned>(4u, unsigned(todo.size())));
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            // The atomic increment hands each position to one worker only. Stop is tested before
            // taking another, so a cancel lets the hashes under way finish.
            for (size_t k; !stop && (k = next++) < todo.size();) {
                hashes[todo[k]] = LeafEncryption::encryptPassword(plan[todo[k]].rec.password);
                {
                    // The count is atomic, yet it is raised under the lock so that the waiting
                    // thread cannot miss the change between testing it and falling asleep.
                    std::lock_guard<std::mutex> lock(mutex);
                    ++done;
                }
                changed.notify_one();
            }
        });
    const int total = static_cast<int>(todo.size());
    bool canceled = false;
    while (done < total && !canceled) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            // The time limit lets progress run, and a cancel be noticed, about every 50 ms even
            // while no hash finishes. The lock is released before progress is called, so a slow
            // callback does not hold up the workers.
            changed.wait_for(lock, std::chrono::milliseconds(50), [&] { return done >= total; });
        }
        if (progress && !progress(done, total)) {
            canceled = true;
            stop = true;
        }
    }
    // Needed after a cancel as well: the workers use this function's locals, and destroying a
    // thread that is still joinable ends the program.
    for (std::thread& w : workers)
        w.join();
    // The loop can end right after reporting a smaller count, so the full count is reported once
    // more; the answer is ignored because nothing is left to cancel.
    if (progress && !canceled)
        progress(total, total);
    return !canceled;
}

} // namespace

namespace {

// The folder's own name (its disk spelling) from "…/Users/<name>/".
std::string diskName(const std::string& folder)
{
    // Relies on the trailing slash: parent_path only drops it from "/Users/Ann/", leaving "Ann" as
    // the file name. Without it the answer would be "Users".
    return std::filesystem::path(folder).parent_path().filename().string();
}

} // namespace

ImportOutcome UserImport::apply(const std::vector<PlannedUser>& plan, const Progress& progress)
{
    ImportOutcome outcome;
    std::vector<std::optional<std::string>> hashes;
    // All hashing comes before the first folder is made, so a cancel leaves the users and classes
    // as they were.
    if (!hashAll(plan, hashes, progress)) {
        outcome.canceled = true;
        return outcome;
    }

    UserFolderIndex folders;
    std::vector<std::pair<QString, QString>> memberships; // user, class
    for (size_t i = 0; i < plan.size(); ++i) {
        const ImportUserRec& rec = plan[i].rec;
        const bool setsPassword = rec.password != UserListParser::kNone;
        // An empty hash means failure only when a password was to be set. One failed user is noted
        // and the rest go on.
        if (setsPassword && !hashes[i]) {
            outcome.failed.push_back(rec.name);
            continue;
        }
        // Must be looked up before makeFolder, after which old and new users could not be told
        // apart.
        const bool existed = !folders.folderOf(rec.name).empty();
        const std::string folder = folders.makeFolder(rec.name);
        if (folder.empty()) {
            outcome.failed.push_back(rec.name);
            continue;
        }
        if (setsPassword && !LeafAdmin::writePasswordFile(hashes[i]->c_str(), folder)) {
            // A new user without the password meant for it would be open to anyone.
            if (!existed)
                ObjUtils::removeFolderWithPath(folder);
            outcome.failed.push_back(rec.name);
            continue;
        }
        ++(existed ? outcome.replaced : outcome.added);
        // A line spelling an existing user otherwise names that user: the
        // class holds the folder's spelling, as the users' lists show it.
        if (rec.className != UserListParser::kNone)
            memberships.emplace_back(QString::fromUtf8(diskName(folder)),
                                     platform::MacRoman::toQString(rec.className));
    }
    if (!memberships.empty()) {
        // Loaded and written once for the whole list.
        Classes classes;
        for (const auto& [user, className] : memberships) {
            // The first member of a new class adds it; later ones find it already there.
            if (!classes.isDuplicateClass(className))
                classes.addClass(className);
            classes.addUserToClass(user, className);
        }
        // Reached only when some user was given a class, so otherwise classesSaved keeps its
        // initial value.
        outcome.classesSaved = classes.updateClasses();
    }
    return outcome;
}
