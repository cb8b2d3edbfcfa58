/*
 * Walks through a text held as raw bytes, handing out words or lines and moving by characters,
 * words, percent or search. Two offsets carry the state: m_current is the reading position, which
 * reading and moving advance, and m_nStart is the mark that useStart returns to and percent
 * measures. Moves end in validateCurrent, which keeps the position between 0 and the buffer size,
 * where the size itself means the end of the text. The buffer is either owned and freed here or
 * merely viewed.
 */
#include "reader/text/TextData.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>

namespace {

constexpr unsigned char kTab = 9;
constexpr unsigned char kLineFeed = 10;
constexpr unsigned char kReturn = 13;
constexpr unsigned char kSpace = 32;
constexpr int32_t kMaxSearchLength = 255;

// Line feed is not a separator, although it may follow a sentence mark: two words with only a line
// feed between them are read as one.
bool isSeparator(unsigned char c) { return c == kTab || c == kReturn || c == kSpace; }
bool isSentenceMark(unsigned char c) { return c == '.' || c == '!' || c == '?'; }
bool isMarkFollower(unsigned char c) { return c == kLineFeed || c == kReturn || c == kSpace; }
unsigned char foldAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c; }

} // namespace

TextData::~TextData()
{
    // Owned buffers are released with free, so they have to come from malloc or its relatives.
    if (m_owned)
        std::free(m_data);
}

void TextData::initDataWithSize(char* data, int32_t size)
{
    // Handing the model its own buffer again must not free it under us.
    if (data != m_data && m_owned)
        std::free(m_data);
    m_owned = true;
    m_data = data;
    // A null buffer or a size below 1 gives an empty text.
    m_bufferSize = (data && size > 0) ? size : 0;
    m_current = 0;
    m_nStart = 0;
    if (m_data)
        setData(0);
}

void TextData::viewDataWithSize(const char* data, int32_t size)
{
    // Releases an owned buffer and resets both offsets. Ownership is then switched off, so the
    // viewed bytes stay with the caller.
    initDataWithSize(nullptr, 0);
    m_owned = false;
    m_data = const_cast<char*>(data); // only read
    m_bufferSize = (data && size > 0) ? size : 0;
    if (m_data)
        setData(0);
}

char* TextData::bufferAndSize(int32_t& size) const
{
    size = m_bufferSize;
    return m_data;
}

void TextData::resetData() { setData(0); }

bool TextData::separatorAt(int32_t offset) const { return isSeparator(byteAt(offset)); }

bool TextData::sentenceEndAt(int32_t offset) const
{
    // The byte after the last one is the spare 0, never a follower.
    return isSentenceMark(byteAt(offset)) && offset + 1 < m_bufferSize && isMarkFollower(byteAt(offset + 1));
}

void TextData::setData(int32_t percent)
{
    // Outside 0..100 the point would lie outside the buffer. 64 bits: percent
    // times the size overflows 32 bits for texts above 21 MB.
    const int64_t p = std::clamp<int32_t>(percent, 0, 100);
    // The point moves back to the start of a word. In "one two", 7 bytes, 80 percent gives 5; the
    // loop steps back to the space at 3 and then one past it, to 4. Without a separator on the way
    // it ends at 0.
    int32_t position = static_cast<int32_t>(p * m_bufferSize / 100);
    while (position >= 1) {
        // At the size stands the spare 0 byte, which is no separator.
        if (position < m_bufferSize && separatorAt(position)) {
            ++position;
            break;
        }
        --position;
    }
    m_current = position;
    validateCurrent();
    m_nStart = m_current;
}

// Moves only the reading position; the start mark stays, unlike in setPosition.
void TextData::setCurrent(int32_t position)
{
    m_current = position;
    validateCurrent();
}

void TextData::setPosition(int32_t position)
{
    // The start mark takes the checked position so startWords never points
    // outside the buffer.
    m_current = position;
    validateCurrent();
    m_nStart = m_current;
}

void TextData::useStart()
{
    m_current = m_nStart;
    validateCurrent();
}

int32_t TextData::percent() const
{
    if (endOfText())
        return 100;
    // Measured from the start mark, so reading on does not change it until the mark moves. The
    // product needs 64 bits for large texts.
    return static_cast<int32_t>(static_cast<int64_t>(m_nStart) * 100 / m_bufferSize);
}

// With a size of 7, position 7 stays as the end of the text, while 9 becomes 6, the last byte. An
// empty text gives 0.
void TextData::validateCurrent()
{
    if (m_current < 0)
        m_current = 0;
    else if (m_current > m_bufferSize)
        m_current = std::max(m_bufferSize - 1, 0);
}

// Returns a pointer into the buffer without a closing zero, so the caller must use length. Reading
// "Hi. Yes" plus a return, with separators ignored, gives "Hi." with numOfSent 1, then "Yes" with
// endWithCR true, then null with numOfSent 1, because only the return was left.
const char* TextData::getNextWordAndLengthNumOfSentIgnoreSeperatorSeperatorEndWithCR(
    int32_t& length, int32_t& numOfSent, bool ignoreSeperator, char& seperator, bool& endWithCR)
{
    length = 0;
    numOfSent = 0;
    seperator = 0;
    endWithCR = false;
    assert(m_current <= m_bufferSize);
    if (m_current >= m_bufferSize)
        return nullptr;

    // When separators are ignored, a skipped run is reported as one space, whatever it held.
    // Otherwise each call consumes a single separator and returns null with that byte in
    // seperator.
    if (ignoreSeperator) {
        while (m_current < m_bufferSize && separatorAt(m_current)) {
            seperator = ' ';
            ++m_current;
        }
    } else if (separatorAt(m_current)) {
        seperator = m_data[m_current];
        ++m_current;
        validateCurrent();
        return nullptr;
    }

    const int32_t wordStart = m_current;
    while (m_current < m_bufferSize && !separatorAt(m_current))
        ++m_current;
    validateCurrent();

    const int32_t wordEnd = m_current;
    length = wordEnd - wordStart;
    // The last word of a text always closes a sentence, even when only
    // separators were left and no word comes back.
    if (wordEnd == m_bufferSize || (length > 0 && sentenceEndAt(wordEnd - 1)))
        numOfSent = 1;
    if (length == 0)
        return nullptr;

    // Looks ahead with its own index, so the position stays at the end of the word. Only spaces
    // are passed over; a tab before the return leaves endWithCR false.
    int32_t ahead = wordEnd;
    while (ahead < m_bufferSize && byteAt(ahead) == kSpace)
        ++ahead;
    endWithCR = ahead < m_bufferSize && byteAt(ahead) == kReturn;
    return m_data + wordStart;
}

// Returns the bytes up to the next return and swallows the whole run of returns after them, so
// blank lines between two lines are not reported. Null means the end of the text; a text that
// begins with a return first gives a valid pointer with length 0.
const char* TextData::getNextFormattedLineAndLength(int32_t& length)
{
    length = 0;
    assert(m_current <= m_bufferSize);
    if (m_current >= m_bufferSize)
        return nullptr;

    const int32_t lineStart = m_current;
    while (m_current < m_bufferSize && byteAt(m_current) != kReturn)
        ++m_current;
    length = m_current - lineStart;
    while (m_current < m_bufferSize && byteAt(m_current) == kReturn)
        ++m_current;
    validateCurrent();
    return m_data + lineStart;
}

void TextData::forwardChars(int32_t count)
{
    // A move that would reach the end stops on the last byte: with size 10, going 5 on from 8
    // gives 9. The sum is made in 64 bits so a large count cannot overflow.
    if (static_cast<int64_t>(m_current) + count < m_bufferSize)
        m_current = static_cast<int32_t>(static_cast<int64_t>(m_current) + count);
    else
        m_current = m_bufferSize - 1;
    validateCurrent();
}

// Tries the way back on a copy of the position and tells whether text remains before the place
// reached. In "one two" from 7, one word back gives true and two give false.
bool TextData::needToGoBack(int32_t count) const
{
    if (m_current == 0)
        return false;
    int32_t p = m_current;
    for (int32_t i = 0; i < count && p > 0; ++i) {
        --p;
        while (p > 0 && separatorAt(p))
            --p;
        while (p > 0 && !separatorAt(p))
            --p;
    }
    return p > 0;
}

void TextData::backWordsKeepSpace(int32_t count, bool keepSpace)
{
    if (m_current == 0)
        return;
    int32_t p = m_current;
    for (int32_t i = 0; i < count && p > 0; ++i) {
        // Testing the byte before p makes the walk stop on the first byte of a word: from 7 in
        // "one two", one word back is 4. keepSpace then gives 3, the space itself. Starting inside
        // a word, its front part counts as the first word.
        while (p > 0 && separatorAt(p - 1))
            --p;
        while (p > 0 && !separatorAt(p - 1))
            --p;
    }
    if (keepSpace && p > 0)
        --p;
    m_current = p;
    validateCurrent();
}

void TextData::forwardWords(int32_t count)
{
    // Each round passes the rest of a word and the separators after it, so the position ends on
    // the first byte of a word or at the end of the text.
    for (int32_t i = 0; i < count && m_current < m_bufferSize; ++i) {
        while (m_current < m_bufferSize && !separatorAt(m_current))
            ++m_current;
        while (m_current < m_bufferSize && separatorAt(m_current))
            ++m_current;
    }
    validateCurrent();
}

void TextData::pointToNextWord()
{
    while (m_current < m_bufferSize && separatorAt(m_current))
        ++m_current;
    validateCurrent();
}

// Only the letters A to Z are folded; other bytes, accented letters included, must be equal. Both
// pointers need count readable bytes.
bool TextData::textMatchesIgnoringCase(const char* pattern, const char* text, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        if (foldAscii(static_cast<unsigned char>(pattern[i])) != foldAscii(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

bool TextData::searchForSentence(const char* text)
{
    if (!text || !m_data)
        return false;
    // Only the first 255 bytes of a longer pattern are compared.
    const int32_t length = static_cast<int32_t>(strnlen(text, kMaxSearchLength));
    // An empty pattern would "match" between any two spaces.
    if (length == 0)
        return false;

    int32_t found = -1;
    // Stops early enough that the byte after a match still lies in the text. A pattern longer than
    // the text gives a negative bound, and the loop does not run.
    for (int32_t i = m_current; i < m_bufferSize - length; ++i) {
        if (!textMatchesIgnoringCase(text, m_data + i, length))
            continue;
        const unsigned char after = byteAt(i + length);
        bool accepted;
        if (i == 0) {
            accepted = after == kSpace;
        } else {
            const unsigned char before = byteAt(i - 1);
            // Accepts whole words only: "cat" is found between two spaces, after a line break with
            // a space behind it, or after a space with a sentence mark behind it, as in " cat. ".
            accepted = ((before == kReturn || before == kLineFeed) && after == kSpace)
                || (before == kSpace && after == kSpace)
                || (before == kSpace && sentenceEndAt(i + length));
        }
        if (accepted) {
            found = i;
            break;
        }
    }
    // m_current has not been touched yet, so a failed search leaves the reading position where it
    // was.
    if (found < 0)
        return false;

    // Back to the first word after the sentence end before the match.
    m_current = 0;
    // For "cat" in "Hi. A cat sat" the match is at 6; going back finds the full stop at 2, and
    // skipping the space puts the position on "A" at 4. Without an earlier sentence end it stays
    // 0. The start mark is not moved.
    for (int32_t j = found; j >= 1; --j) {
        if (sentenceEndAt(j)) {
            m_current = j + 1;
            while (m_current < m_bufferSize && separatorAt(m_current))
                ++m_current;
            break;
        }
    }
    validateCurrent();
    return true;
}
