#include "platform/StringTables.h"

#include "platform/AppPaths.h"
#include "platform/MacRoman.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace platform {
namespace {
QHash<QString, QHash<QString, QString>> g_tables;

QString unescape(const QString& s)
{
    QString r;
    r.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u'\\' && i + 1 < s.size()) {
            const QChar c = s[++i];
            if (c == u'n') r += u'\n';
            else if (c == u't') r += u'\t';
            else r += c;
        } else {
            r += s[i];
        }
    }
    return r;
}

const QHash<QString, QString>& table(const QString& name)
{
    auto it = g_tables.find(name);
    if (it != g_tables.end())
        return *it;
    QHash<QString, QString> t;
    QDir dir(QString::fromStdString(AppPaths::resourcesDir()) + "strings/" + name);
    const auto files = dir.entryList({"*.strings"}, QDir::Files, QDir::Name);
    for (const QString& f : files) {
        QFile file(dir.filePath(f));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QString all = QString::fromUtf8(file.readAll());
        if (all.startsWith(QChar(0xFEFF)))
            all.remove(0, 1); // a byte-order mark some editors put first
        for (const QString& raw : all.split(u'\n')) {
            const QString line = raw.trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            // The first "=" ends the key, so "Key =" holds an empty text.
            const qsizetype eq = line.indexOf(u'=');
            const QString key = line.left(eq).trimmed();
            if (eq < 0 || key.isEmpty())
                continue;
            t.insert(key, unescape(line.mid(eq + 1).trimmed()));
        }
    }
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
