/*
 * Reads property lists while keeping a damaged one beside its old place, and shows the user
 * notices about files that could not be read or saved. readDictionary goes through lstat, reading,
 * parsing and the caller's mend, and on damage renames the file by way of setAside before anything
 * new is written to its path. The notices share two sets of paths that hold back repeats: one is
 * cleared path by path when a save succeeds, the other lasts until resetForTesting.
 */
#include "foundation/base/SettingsFile.h"

#include "foundation/base/LeafAlert.h"
#include "foundation/base/ObjUtils.h"
#include "platform/AtomicFile.h"
#include "platform/Plist.h"
#include "platform/StringTables.h"

#include <cerrno>
#include <cstdio>
#include <set>
#include <sys/stat.h>

using platform::PlistValue;

namespace {

std::set<std::string> g_unreadableTold;
std::set<std::string> g_saveFailedTold;

void tell(const char* key, const QString& a, const QString& b = QString())
{
    QString text = platform::StringTables::text(QStringLiteral("Error"), QString::fromLatin1(key));
    // Both values go in with one call, so a "%2" that happens to stand in the path is not taken
    // for the place of the second.
    text = b.isNull() ? text.arg(a) : text.arg(a, b);
    LeafAlert::messageWithTypeAndSeverity(text, 0, 0);
}

QString shown(const std::string& path) { return QString::fromStdString(filenotices::shownPath(path)); }

} // namespace

namespace settingsfile {

std::string asideName(const std::string& path)
{
    // For "a.plist" the names tried are "a.plist.damaged", "a.plist.damaged-2" and so on up to
    // "-1000"; when all are taken the answer is empty and setAside refuses.
    for (int n = 1; n <= 1000; ++n) {
        const std::string aside = path + ".damaged" + (n == 1 ? std::string() : "-" + std::to_string(n));
        struct stat st;
        // lstat also finds a dangling link, so such a name counts as taken.
        if (::lstat(aside.c_str(), &st) != 0)
            return aside; // an earlier damaged file may hold what this one lost
    }
    return {};
}

bool setAside(const std::string& path, std::string* asideOut)
{
    const std::string aside = asideName(path);
    if (aside.empty() || std::rename(path.c_str(), aside.c_str()) != 0)
        return false;
    filenotices::damagedSetAside(path, aside);
    if (asideOut)
        *asideOut = aside;
    return true;
}

ReadResult readDictionary(const std::string& path, PlistValue& out, const Mend& mend)
{
    // Cleared first, so out is filled only for Read and for a mended SetAside.
    out = PlistValue();
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) {
        // ENOTDIR means that a part of the path above the file is not a folder, so there can be no
        // file either.
        if (errno == ENOENT || errno == ENOTDIR)
            return ReadResult::Missing;
        filenotices::unreadable(path);
        return ReadResult::Failed;
    }
    // A link is not followed: what it points at is no file of ours.
    if (S_ISLNK(st.st_mode))
        return setAside(path) ? ReadResult::SetAside : ReadResult::Failed;
    std::string bytes;
    if (!S_ISREG(st.st_mode) || !platform::AtomicFile::read(path, bytes)) {
        filenotices::unreadable(path);
        return ReadResult::Failed;
    }
    PlistValue parsed;
    if (platform::Plist::parse(bytes, parsed) && parsed.isDict()) {
        // mend changes parsed itself, so after a false answer parsed holds the mended entries
        // while the file still holds the old ones.
        if (!mend || mend(parsed)) {
            out = std::move(parsed);
            return ReadResult::Read;
        }
        // The rename has to come before the write below, which would otherwise replace the only
        // copy of the damaged file.
        if (!setAside(path)) {
            filenotices::unreadable(path);
            return ReadResult::Failed;
        }
        // What could be read goes back in the file's place.
        platform::Plist::writeFile(path, parsed, st.st_mode & 07777);
        out = std::move(parsed);
        return ReadResult::SetAside;
    }
    if (!setAside(path)) {
        filenotices::unreadable(path);
        return ReadResult::Failed;
    }
    return ReadResult::SetAside;
}

bool isKind(const PlistValue& v, Kind kind)
{
    switch (kind) {
    case Kind::Number:
        return v.type() == PlistValue::Type::Integer || v.type() == PlistValue::Type::Real ||
               v.type() == PlistValue::Type::Bool;
    case Kind::String: return v.type() == PlistValue::Type::String;
    case Kind::Array: return v.isArray();
    case Kind::Dict: return v.isDict();
    }
    return false;
}

bool dropWrong(PlistValue& dict, const std::vector<Expected>& expected, const PlistValue* defaults)
{
    bool clean = true;
    // A listed key that is absent is neither added nor counted as wrong, even with defaults.
    for (const Expected& e : expected)
        if (const PlistValue* v = dict.find(e.key); v && !isKind(*v, e.kind)) {
            if (const PlistValue* d = defaults ? defaults->find(e.key) : nullptr)
                dict.set(e.key, *d);
            else
                dict.remove(e.key);
            clean = false;
        }
    return clean;
}

} // namespace settingsfile

namespace filenotices {

std::string shownPath(const std::string& path)
{
    const std::string data = ObjUtils::externalPath();
    // The data folder itself is not shortened, as nothing would be left to show.
    if (path.size() > data.size() && path.compare(0, data.size(), data) == 0)
        return path.substr(data.size());
    return path;
}

void damagedSetAside(const std::string& path, const std::string& aside)
{
    const auto slash = aside.rfind('/');
    tell("FileSetAside", shown(path), QString::fromStdString(slash == std::string::npos ? aside : aside.substr(slash + 1)));
}

void unreadable(const std::string& path)
{
    if (g_unreadableTold.insert(path).second)
        tell("FileUnreadable", shown(path));
}

void saveFailed(const std::string& path, const std::string& reason)
{
    if (g_saveFailedTold.insert(path).second)
        tell("FileSaveErr", shown(path), QString::fromStdString(reason));
}

void saveSucceeded(const std::string& path) { g_saveFailedTold.erase(path); }

void writeProtected(const std::string& path) { tell("FileWriteProtected", shown(path)); }

bool writeContentFile(const std::string& path, std::string_view bytes)
{
    std::string error;
    if (platform::AtomicFile::write(path, bytes, 0666, &error)) {
        saveSucceeded(path);
        return true;
    }
    // The choice of notice rests on errno as the failed write left it, so no other call may come
    // in between.
    if (errno == EACCES || errno == EPERM || errno == EROFS)
        writeProtected(path);
    else
        saveFailed(path, error);
    return false;
}

void resetForTesting()
{
    g_unreadableTold.clear();
    g_saveFailedTold.clear();
}

} // namespace filenotices
