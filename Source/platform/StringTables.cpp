/*
 * Serves the program's display texts from folders of *.strings files. A look-up goes through
 * table(), which on the first request for a name lists the folder, parses each file with readInto
 * and keeps the result in g_tables; later requests stay in memory until reload empties the cache.
 * g_tables has no lock, so callers must not use it from two threads at once.
 */
#include "platform/StringTables.h"

#include "platform/AppPaths.h"
#include "platform/MacRoman.h"

#include <QHash>

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
namespace {
QHash<QString, QHash<QString, QString>> g_tables;

// Works byte by byte, which is fine for UTF-8 because a backslash byte cannot occur inside a
// longer sequence. Any other escaped character stands for itself, so "\q" gives "q", and a lone
// backslash at the very end is kept.
QString unescape(std::string_view s)
{
    if (s.find('\\') == std::string_view::npos)
        return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
    std::string r;
    r.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char c = s[++i];
            r += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        } else {
            r += s[i];
        }
    }
    return QString::fromStdString(r);
}

std::string_view trimmed(std::string_view s)
{
    // The blanks QString::trimmed drops that a UTF-8 line can hold.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The *.strings files of a folder, in name order. Read with the system's
// listing: the tables are read on the way to the logon panel.
std::vector<std::string> stringsFiles(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(dir)) {
            const std::string_view name(e->d_name);
            // ".strings" is 8 bytes long, so a size above 8 demands something before the ending.
            if (e->d_type != DT_DIR && name.size() > 8 && name.substr(name.size() - 8) == ".strings" &&
                name.front() != '.')
                names.emplace_back(name);
        }
        ::closedir(dir);
    }
    // readdir promises no order; without the sort, which file wins a shared key could differ
    // between machines.
    std::sort(names.begin(), names.end());
    return names;
}

void readInto(const std::string& path, QHash<QString, QString>& t)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return;
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string_view rest(all);
    if (rest.substr(0, 3) == "\xEF\xBB\xBF")
        rest.remove_prefix(3); // a byte-order mark some editors put first
    while (!rest.empty()) {
        // The last line may lack a newline: find then gives npos, which is cut to the size. For "A
        // = b", end is 5, and the step below is cut from 6 to 5, as remove_prefix must not pass
        // the end.
        const size_t end = std::min(rest.find('\n'), rest.size());
        const std::string_view line = trimmed(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (line.empty() || line.front() == '#')
            continue;
        // The first "=" ends the key, so "Key =" holds an empty text.
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        const std::string_view key = trimmed(line.substr(0, eq));
        if (key.empty())
            continue;
        // Trimming comes before unescaping, so a \n or \t written at the edge of a text survives.
        // insert replaces an earlier value of the same key.
        t.insert(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())), unescape(trimmed(line.substr(eq + 1))));
    }
}

const QHash<QString, QString>& table(const QString& name)
{
    auto it = g_tables.find(name);
    if (it != g_tables.end())
        return *it;
    // A missing folder gives an empty table, and that is cached too. The returned reference holds
    // only until the next insert or clear of g_tables.
    QHash<QString, QString> t;
    const std::string folder = AppPaths::resourcesDir() + "strings/" + name.toStdString() + "/";
    for (const std::string& file : stringsFiles(folder))
        readInto(folder + file, t);
    return *g_tables.insert(name, t);
}
} // namespace

QString StringTables::text(const QString& tableName, const QString& key)
{
    const auto& t = table(tableName);
    auto it = t.find(key);
    return it == t.end() ? key : *it;
}

std::string StringTables::macRoman(const QString& tableName, const QString& key)
{
    return MacRoman::fromQString(text(tableName, key));
}

bool StringTables::contains(const QString& tableName, const QString& key)
{
    return table(tableName).contains(key);
}

void StringTables::reload() { g_tables.clear(); }

} // namespace platform
