#pragma once
#include <cstdint>

// The text behind the reading view: one Mac Roman byte buffer, a read position
// that advances as blocks are laid out, and a start mark for the block on screen.
//
// Separators are tab, carriage return and space (a line feed is not one);
// sentence marks are ".", "!" and "?"; a sentence mark followed by a line feed,
// carriage return or space ends a sentence. Every other byte, all bytes above
// 127 included, belongs to a word.
//
// The read position stays in 0..size: equal to the size means end of text.
// Returned text pointers point into the buffer and stay valid until the next
// initDataWithSize or the model's end.
class TextData {
public:
    TextData() = default;
    ~TextData();
    TextData(const TextData&) = delete;
    TextData& operator=(const TextData&) = delete;

    // Takes over a buffer from malloc holding size text bytes and one spare 0
    // byte after them; it is released with free. The previous buffer is freed.
    // A null buffer gives an empty text.
    void initDataWithSize(char* data, int32_t size);
    // Reads a buffer it does not own (another model's, for work on another
    // thread); the buffer must outlive the model.
    void viewDataWithSize(const char* data, int32_t size);
    // The buffer stays owned by the model.
    char* bufferAndSize(int32_t& size) const;
    void resetData();
    // Read position and start mark to the first byte of the word holding the
    // percent point of the text (percent taken within 0..100).
    void setData(int32_t percent);

    bool endOfText() const { return m_current == m_bufferSize; }
    bool startOfText() const { return m_current == 0; }
    int32_t current() const { return m_current; }
    void setCurrent(int32_t position);
    void setPosition(int32_t position);
    void setStart() { m_nStart = m_current; }
    void useStart();
    int32_t start() const { return m_nStart; }
    const char* startWords() const { return m_data + m_nStart; }
    int32_t startLen() const { return m_bufferSize - m_nStart; }
    const char* currentWords() const { return m_data + m_current; }
    // 100 at end of text, otherwise how far the start mark is into the text.
    int32_t percent() const;
    void validateCurrent();

    // Reads the word at the read position and leaves the position after it.
    // With ignoreSeperator, separators before the word are skipped (seperator
    // becomes a space if any were); without it a separator at the position is
    // consumed alone, reported in seperator, and the result is null.
    // numOfSent is 1 when the word ends a sentence or the text; endWithCR is
    // set when only spaces stand between the word and a carriage return.
    // Null at end of text.
    const char* getNextWordAndLengthNumOfSentIgnoreSeperatorSeperatorEndWithCR(
        int32_t& length, int32_t& numOfSent, bool ignoreSeperator, char& seperator, bool& endWithCR);
    // The text up to the next carriage return (excluded); the position moves past
    // the run of carriage returns after it. Null at end of text.
    const char* getNextFormattedLineAndLength(int32_t& length);
    // Past the end lands on the last byte, not at end of text.
    void forwardChars(int32_t count);
    // Whether count words can be stepped back without reaching the start.
    // The read position does not move.
    bool needToGoBack(int32_t count) const;
    // Back to the first byte of the count-th word back (the current word counts
    // when the position is inside it); keepSpace stops on the separator before it.
    void backWordsKeepSpace(int32_t count, bool keepSpace);
    // To the first byte of the count-th following word, or the end of text.
    void forwardWords(int32_t count);
    void pointToNextWord();

    // From the read position, finds text (at most 255 bytes of it, compared
    // ignoring ASCII case) standing as a whole word and moves the read position
    // to the start of its sentence. False, position unchanged, when not found.
    bool searchForSentence(const char* text);
    // The first count bytes agree, with A-Z folded to a-z only.
    static bool textMatchesIgnoringCase(const char* pattern, const char* text, int32_t count);

private:
    unsigned char byteAt(int32_t offset) const { return static_cast<unsigned char>(m_data[offset]); }
    bool separatorAt(int32_t offset) const;
    bool sentenceEndAt(int32_t offset) const;

    char* m_data = nullptr;
    bool m_owned = true;
    int32_t m_current = 0;
    int32_t m_bufferSize = 0;
    int32_t m_nStart = 0;
};
