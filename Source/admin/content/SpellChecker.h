#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

class Hunspell;

// Spelling for the editors: hunspell with the en_US dictionary of the
// system (Debian's hunspell-en-us). Without the dictionary every word passes
// and nothing is suggested. Answers are kept per word, so a long text costs
// one look-up for each distinct word.
class SpellChecker {
public:
    static SpellChecker& instance();
    ~SpellChecker();

    bool available() const { return m_dictionary != nullptr; }
    // A word passes when the dictionary knows it; words with a digit, marked
    // names ("@Name") and single letters are not checked.
    bool spell(const QString& word);
    QStringList suggest(const QString& word, int most = 6);

    // The misspelled words of a line of text: (start, length) in its characters.
    // A word is a run of letters with apostrophes and hyphens inside it.
    std::vector<std::pair<int, int>> misspelled(const QString& text);

    // A dictionary of the given files instead of the system's (tests); empty
    // paths: the system's again.
    void useDictionary(const QString& affPath, const QString& dicPath);

private:
    SpellChecker();
    void load(const QString& affPath, const QString& dicPath);

    std::unique_ptr<Hunspell> m_dictionary;
    QHash<QString, bool> m_known;
};
