/*
 * Analyses one text during construction: init loads the word lists, gathers the words marked with
 * "@", then walks the text, passing each word through the familiarity tests and each byte through
 * the counters. The marks come first because a name marked late in the text is also familiar
 * before its mark. The sets and maps hold views into the two lists and m_keys, not copies, so
 * those words must stay in place as long as the object lives.
 */
#include "admin/readability/TextStats.h"

#include <QString>
#include <algorithm>
#include <cstring>

#include "foundation/base/LeafAlert.h"
#include "foundation/base/ObjUtils.h"
#include "foundation/stores/Scramble.h"
#include "platform/AtomicFile.h"
#include "platform/StringTables.h"

using namespace readability;

TextStatsWord TextStatsWord::stored(std::string_view text)
{
    TextStatsWord w;
    std::memcpy(w.word, text.data(), std::min(text.size(), static_cast<size_t>(kStoredWordBytes)));
    return w;
}

std::string_view TextStatsWord::view() const { return std::string_view(word, ::strnlen(word, sizeof word)); }

TextStats::TextStats(const char* text, int32_t length)
{
    init(reinterpret_cast<const unsigned char*>(text), text ? std::max<int32_t>(length, 0) : 0);
}

void TextStats::init(const unsigned char* text, int32_t length)
{
    m_pText = text;
    m_nTextLength = length;
    m_bListsLoaded = loadWordLists();
    if (m_bListsLoaded) {
        collectMarkedWords();
        analyzeText();
    } else {
        LeafAlert::messageWithTypeAndSeverity(
            platform::StringTables::text(QStringLiteral("Error"), QStringLiteral("MissingSupport")), 0, 2);
    }
    // The text belongs to the caller and may be gone once the constructor returns, so no method
    // that reads it may run after this.
    m_pText = nullptr;
}

// ---------------------------------------------------------------- the word file

void TextStats::parseWordFile(std::string_view plain, std::vector<TextStatsWord>& spache,
                              std::vector<TextStatsWord>& daleChall)
{
    std::vector<TextStatsWord>* list = &spache;
    size_t at = 0;
    for (;;) {
        char line[kStoredWordBytes];
        size_t n = 0;
        bool ended = false;
        while (at < plain.size()) {
            const char c = plain[at++];
            if (c == '\r') {
                ended = true;
                break;
            }
            line[n++] = c;
            // A full line ends with its 20th byte, before the buffer can overflow; the byte
            // skipped below is then the one right after it.
            if (n == kStoredWordBytes) {
                ended = true;
                break;
            }
        }
        // This is also the way out of the loop: with no bytes left, ended stays false.
        if (!ended)
            return;
        if (at < plain.size())
            ++at; // the byte after each line (the LF)
        const std::string_view text(line, n);
        if (text == "!!!")
            list = &daleChall;
        else if (n > 0) {
            TextStatsWord w = TextStatsWord::stored(text);
            for (size_t k = 0; k < n; ++k)
                w.word[k] = static_cast<char>(upper(static_cast<unsigned char>(w.word[k])));
            list->push_back(w);
        }
    }
}

bool TextStats::loadWordLists()
{
    std::string bytes;
    if (!platform::AtomicFile::read(ObjUtils::internalPath() + "wrds", bytes))
        return false;
    for (char& c : bytes)
        c = static_cast<char>(static_cast<unsigned char>(c) - scramble::kShift);
    parseWordFile(bytes, m_SpacheList, m_DaleChallList);
    // The lists stay put from here on, so the indexes may point into them.
    m_spacheIndex.reserve(m_SpacheList.size());
    for (const TextStatsWord& w : m_SpacheList)
        m_spacheIndex.insert(w.view());
    m_daleChallIndex.reserve(m_DaleChallList.size());
    for (const TextStatsWord& w : m_DaleChallList)
        m_daleChallIndex.insert(w.view());
    return true;
}

// ---------------------------------------------------------------- words

bool TextStats::isWordBreak(int32_t index) const { return readability::isWordBreak(m_pText, m_nTextLength, index); }

// index must lie inside the text and buffer must hold kMaxWordBytes + 1 bytes. The loop cannot run
// past the text, because the byte after its end reads as 0, a word break. The view points into
// buffer, so the next read into the same buffer overwrites it.
std::string_view TextStats::readWord(int32_t index, char* buffer) const
{
    int32_t n = 0;
    while (n < kMaxWordBytes && !isWordBreak(index + n)) {
        buffer[n] = static_cast<char>(upper(m_pText[index + n]));
        ++n;
    }
    buffer[n] = '\0';
    return std::string_view(buffer, static_cast<size_t>(n));
}

std::string_view TextStats::keep(std::string_view word)
{
    // A deque leaves its elements in place when it grows at the end; a vector could move them and
    // break the keys already handed out.
    m_keys.push_back(TextStatsWord::stored(word));
    return m_keys.back().view();
}

void TextStats::collectMarkedWords()
{
    if (m_nTextLength == 0 || !std::memchr(m_pText, '@', static_cast<size_t>(m_nTextLength)))
        return;
    char buffer[kMaxWordBytes + 1];
    bool breakBefore = true;
    for (int32_t i = 0; i < m_nTextLength; ++i) {
        const bool brk = isWordBreak(i);
        // The "@" must start the word: "@Rex" gives the key REX, "a@b" marks nothing.
        if (!brk && breakBefore && m_pText[i] == '@') {
            // A word over 20 bytes is kept cut: it never finds itself again, but
            // a 20-byte word equal to its cut form finds it.
            const std::string_view key = readWord(i, buffer).substr(1).substr(0, kStoredWordBytes);
            if (m_MarkedWords.find(key) == m_MarkedWords.end())
                m_MarkedWords.emplace(keep(key), Marked{0, m_nSection});
        }
        breakBefore = brk;
    }
}

bool TextStats::checkMarkedWord(std::string_view& word, bool* firstInSection)
{
    // The "@" goes from the caller's own view, so the list and compound tests that follow see the
    // bare name.
    if (!word.empty() && word.front() == '@')
        word.remove_prefix(1);
    *firstInSection = false;
    if (m_MarkedWords.empty() || !storable(word))
        return false;
    const auto it = m_MarkedWords.find(word);
    if (it == m_MarkedWords.end())
        return false;
    Marked& m = it->second;
    // A name met three times in section 0 and once in section 1 counts 1, 2, 3 and then 1 again,
    // so it is first in its section twice.
    if (m.section != m_nSection) {
        m.section = m_nSection;
        m.count = 0;
    }
    *firstInSection = ++m.count == 1;
    return true;
}

bool TextStats::isSpacheFamiliar(std::string_view word) const
{
    // Each stem is two bytes shorter, so the recursion ends. DOG'S and DOGS' both test DOG; if the
    // stem fails, the whole word is still looked up in the list.
    return isSpacheSpecial(word, [this](std::string_view stem) { return isSpacheFamiliar(stem); })
        || (storable(word) && m_spacheIndex.count(word) != 0);
}

bool TextStats::isDaleChallFamiliar(std::string_view word) const
{
    return isDaleChallSpecial(word, [this](std::string_view stem) { return isDaleChallFamiliar(stem); })
        || (storable(word) && m_daleChallIndex.count(word) != 0);
}

bool TextStats::isKnownSpacheUnfamiliar(std::string_view word) const
{
    // Makes a repeated unfamiliar word count as familiar, so it is held against the text once. A
    // word over 20 bytes is never known and is held against it at each occurrence.
    return storable(word) && m_SpacheUnfamiliar.count(word) != 0;
}

void TextStats::addSpacheUnfamiliar(std::string_view word)
{
    const std::string_view key = word.substr(0, kStoredWordBytes);
    if (m_SpacheUnfamiliar.count(key) == 0)
        m_SpacheUnfamiliar.insert(keep(key));
}

void TextStats::addDaleChallUnfamiliar(std::string_view word)
{
    const std::string_view key = word.substr(0, kStoredWordBytes);
    auto it = m_DaleChallUnfamiliar.find(key);
    if (it == m_DaleChallUnfamiliar.end())
        it = m_DaleChallUnfamiliar.emplace(keep(key), Unfamiliar{}).first;
    Unfamiliar& u = it->second;
    // Two words over 20 bytes with the same first 20 make two entries and a total of 2. The
    // 20-byte word equal to that form then raises both, for a total of 4.
    if (storable(word) && u.entries > 0) {
        // Every entry equal to the word counts it once more.
        ++u.raises;
        m_nDaleChallUnfamiliarTotal += u.entries;
        return;
    }
    // raises is not reset when entries falls to 0, so an entry added again starts from the present
    // value and counts 1, not the old sum.
    if (u.entries == 0)
        u.firstAdded = u.raises;
    else
        u.laterAdded.push_back(u.raises);
    ++u.entries;
    m_nDaleChallUnfamiliarTotal += 1;
}

void TextStats::removeDaleChallUnfamiliar(std::string_view word)
{
    if (!storable(word))
        return;
    const auto it = m_DaleChallUnfamiliar.find(word);
    if (it == m_DaleChallUnfamiliar.end() || it->second.entries == 0)
        return;
    // The first entry goes, with all it has counted.
    Unfamiliar& u = it->second;
    // A word of up to 20 bytes added three times has raises 2 and firstAdded 0, so 1 + 2 - 0 takes
    // back all three.
    m_nDaleChallUnfamiliarTotal -= 1 + u.raises - u.firstAdded;
    if (--u.entries > 0) {
        u.firstAdded = u.laterAdded.front();
        u.laterAdded.erase(u.laterAdded.begin());
    }
}

// ---------------------------------------------------------------- counting

void TextStats::analyzeText()
{
    m_nWords = m_nCharacters = m_nLetters = m_nSentenceEndsWithColons = m_nSentenceEnds = 0;
    m_nSyllables = m_nSpacheFamiliar = 0;

    // The current word, the previous one and the one before it, in turn.
    char buffers[3][kMaxWordBytes + 1];
    std::string_view words[3];
    int current = 0;

    const auto spacheTest = [this](std::string_view w) { return isSpacheFamiliar(w); };
    const auto daleChallTest = [this](std::string_view w) { return isDaleChallFamiliar(w); };

    int32_t i = 0;
    while (i < m_nTextLength && m_pText[i] == ' ')
        ++i;
    bool breakBefore = true;
    for (; i < m_nTextLength; ++i) {
        const unsigned char c = m_pText[i];
        const bool brk = isWordBreak(i);
        if (!brk && breakBefore) {
            ++m_nWords;
            // The buffers take turns because the views in words point into them. With current at
            // 1, the previous word is in slot 0 and the one before it in slot 2; slots not yet
            // filled are empty views.
            current = (current + 1) % 3;
            std::string_view& word = words[current];
            const std::string_view& previous = words[(current + 2) % 3];
            const std::string_view& beforePrevious = words[(current + 1) % 3];
            word = readWord(i, buffers[current]);
            // Runs before the "@" is taken off, so the mark counts towards the four-byte limit:
            // "@IDA" gives 2, "IDA" gives 1.
            m_nSyllables += countSyllables(word);

            bool firstInSection = false;
            // Call this once per word, as it counts the occurrence. The section moves on only
            // afterwards, so word 100 still belongs to the section it ends.
            const bool marked = checkMarkedWord(word, &firstInSection);
            if (m_nWords % 100 == 0)
                ++m_nSection;

            if (marked || isSpacheFamiliar(word) || isFamiliarHyphenated(word, spacheTest)
                || isKnownSpacheUnfamiliar(word))
                ++m_nSpacheFamiliar;
            else
                addSpacheUnfamiliar(word);

            if (!(isDaleChallFamiliar(word) || isFamiliarHyphenated(word, daleChallTest)
                  || (marked && !firstInSection)))
                addDaleChallUnfamiliar(word);

            // Must follow the adding above, since it takes back what the current word may just
            // have added. A part without an entry is passed over.
            const int compound = compoundNameLength(beforePrevious, previous, word);
            if (compound >= 1) {
                removeDaleChallUnfamiliar(word);
                removeDaleChallUnfamiliar(previous);
                if (compound == 3)
                    removeDaleChallUnfamiliar(beforePrevious);
            }
        }
        breakBefore = brk;

        if (!(c == ' ' || c == '@' || c == '\0' || c == '\n' || c == '\r'))
            ++m_nCharacters;
        if (c == '@' && !brk)
            continue;
        // Every byte inside a word except "@" counts here, even the point of 3.50. "Hi, Bo!" has 6
        // characters but 4 letters.
        if (!brk)
            ++m_nLetters;
        switch (c) {
        case '.':
        case '!':
        case '?':
            ++m_nSentenceEnds;
            [[fallthrough]];
        case ':':
        case ';':
            ++m_nSentenceEndsWithColons;
            break;
        default:
            break;
        }
        // The switch has just raised both counters for this period, so both give back the same
        // number: "e.g." raises each twice, and its last period takes back two.
        if (c == '.') {
            const int32_t taken = nonSentencePeriods(m_pText, m_nTextLength, i);
            m_nSentenceEnds -= taken;
            m_nSentenceEndsWithColons -= taken;
        }
    }
}
