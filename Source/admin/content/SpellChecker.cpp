/*
 * Splits a line of text into words and has hunspell judge each one. misspelled finds the words and
 * passes them to spell, which answers from m_known when it can and otherwise asks the dictionary
 * and keeps the reply. The dictionary and the kept replies change together in useDictionary, which
 * the constructor calls first, so look-ups need no set-up by the caller.
 */
#include "admin/content/SpellChecker.h"

#include <QFileInfo>
#include <hunspell/hunspell.hxx>

namespace {

// Searched in this order; the first folder holding both files wins. Each path ends in a slash
// because the file name is appended directly.
const char* const kFolders[] = {"/usr/share/hunspell/", "/usr/share/myspell/dicts/", "/usr/share/myspell/"};

bool isWordChar(QChar c) { return c.isLetter() || c.isMark(); }

// An apostrophe or hyphen between two letters keeps the word going.
bool joins(const QString& text, int i)
{
    const QChar c = text[i];
    const bool joiner = c == u'\'' || c == u'-' || c == QChar(0x2019);
    return joiner && i > 0 && i + 1 < text.size() && isWordChar(text[i - 1]) && isWordChar(text[i + 1]);
}

} // namespace

SpellChecker& SpellChecker::instance()
{
    static SpellChecker checker;
    return checker;
}

SpellChecker::SpellChecker() { useDictionary({}, {}); }

// Defined here because the header only declares Hunspell, and unique_ptr needs the whole type to
// delete it.
SpellChecker::~SpellChecker() = default;

void SpellChecker::useDictionary(const QString& affPath, const QString& dicPath)
{
    // Kept answers came from the old dictionary and would otherwise outlive it.
    m_known.clear();
    m_dictionary.reset();
    if (!affPath.isEmpty()) {
        load(affPath, dicPath);
        return;
    }
    for (const char* folder : kFolders) {
        const QString base = QString::fromLatin1(folder) + QStringLiteral("en_US");
        if (QFileInfo::exists(base + QStringLiteral(".aff")) && QFileInfo::exists(base + QStringLiteral(".dic"))) {
            load(base + QStringLiteral(".aff"), base + QStringLiteral(".dic"));
            return;
        }
    }
}

void SpellChecker::load(const QString& affPath, const QString& dicPath)
{
    // Without this test a missing file would still leave an object in m_dictionary, and
    // available() would say YES.
    if (!QFileInfo::exists(affPath) || !QFileInfo::exists(dicPath))
        return;
    m_dictionary = std::make_unique<Hunspell>(affPath.toLocal8Bit().constData(), dicPath.toLocal8Bit().constData());
}

bool SpellChecker::spell(const QString& word)
{
    if (!m_dictionary || word.size() < 2 || word.startsWith(u'@'))
        return true;
    for (const QChar c : word)
        if (c.isDigit())
            return true;
    const auto known = m_known.constFind(word);
    if (known != m_known.constEnd())
        return *known;
    // The dictionary is UTF-8 and knows the typographic apostrophe as "'".
    QString plain = word;
    plain.replace(QChar(0x2019), u'\'');
    const bool ok = m_dictionary->spell(plain.toStdString());
    m_known.insert(word, ok);
    return ok;
}

QStringList SpellChecker::suggest(const QString& word, int most)
{
    QStringList out;
    if (!m_dictionary)
        return out;
    for (const std::string& s : m_dictionary->suggest(word.toStdString())) {
        if (out.size() >= most)
            break;
        out << QString::fromStdString(s);
    }
    return out;
}

std::vector<std::pair<int, int>> SpellChecker::misspelled(const QString& text)
{
    std::vector<std::pair<int, int>> out;
    if (!m_dictionary)
        return out;
    int i = 0;
    const int n = int(text.size());
    // In "@Bob teh" the word at 1 is widened to start at 0, so spell sees the "@" and passes it;
    // an unknown "teh" is reported as (5, 3).
    while (i < n) {
        if (!isWordChar(text[i])) {
            ++i;
            continue;
        }
        int start = i;
        // A marked name or a word with digits runs on as one word, unchecked.
        if (start > 0 && text[start - 1] == u'@')
            --start;
        while (i < n && (isWordChar(text[i]) || text[i].isDigit() || joins(text, i)))
            ++i;
        const QString word = text.mid(start, i - start);
        if (!spell(word))
            out.emplace_back(start, i - start);
    }
    return out;
}
