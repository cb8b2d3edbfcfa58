// Feeds arbitrary bytes through the cleaning of reading material, the word
// count and the test-story cleaning, then reads the cleaned text to its end in
// the reading engine, steps back and searches.
//
// The first 8 bytes choose the layout (options from a stored set are not
// checked, so values outside the menus are chosen too); the rest is the text:
//   0 mode (0-5), bit 7 the combine switch   1 mode option (0-10)
//   2 block size (-1 to 11; 250 and up: large)  3 margin   4 view height
//   5 view width beyond the margin; bit 7: narrower than the margin
//   6 bit 0 at-sign rule, 1 from the editor, 2 keep format, 3 narrow spaces,
//     4 short lines; bits 5-7 how many steps back
//   7 which word to search for
#include "foundation/base/LeafFile.h"
#include "reader/layout/ReadingEngine.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr size_t kParams = 8;
constexpr size_t kMaxText = 64 * 1024; // long enough for many pages, short enough to stay fast

// Names the failed check's line: the fuzzer's own stack has it inlined away.
void check(bool ok, int line = __builtin_LINE())
{
    if (!ok) {
        std::fprintf(stderr, "check failed at line %d\n", line);
        __builtin_trap();
    }
}

bool separator(unsigned char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A malloc'd copy with one spare 0 byte, as the loaders hand it over.
char* copyOf(const uint8_t* data, size_t size)
{
    char* buffer = static_cast<char*>(std::malloc(size + 1));
    if (size)
        std::memcpy(buffer, data, size);
    buffer[size] = 0;
    return buffer;
}

void checkCleaned(const char* buffer, int32_t size, int32_t cleaned)
{
    const auto* b = reinterpret_cast<const unsigned char*>(buffer);
    check(cleaned >= 0 && cleaned <= size);
    for (int32_t i = cleaned; i <= size; ++i)
        check(b[i] == 0); // the freed bytes and the spare byte
    int32_t run = 0;
    for (int32_t i = 0; i < cleaned; ++i) {
        const unsigned char c = b[i];
        check(c >= 32 ? c != 255 : (c == '\t' || c == '\r'));
        run = separator(c) ? 0 : run + 1;
        check(run <= 255);
    }
    if (cleaned > 0) {
        check(b[0] != '\r' && b[0] != '\t');
        check(!separator(b[cleaned - 1]));
    }
}

void checkTestCleaned(const char* buffer, int32_t size, int32_t cleaned, bool joined)
{
    const auto* b = reinterpret_cast<const unsigned char*>(buffer);
    check(cleaned >= 0 && cleaned <= size);
    if (cleaned > 0)
        check(b[cleaned - 1] >= 32);
    int32_t run = 0;
    int32_t runBefore = 0;
    for (int32_t i = 0; i < cleaned; ++i) {
        check(b[i] != '\t');
        if (!joined)
            continue;
        // Runs of at most 254 bytes above 32, joined by single blanks; a
        // longer run has its 255th byte written as a blank, so a word of
        // exactly 255 bytes is followed by two.
        check(b[i] >= 32);
        if (b[i] == ' ') {
            check(i > 0 && (b[i - 1] != ' ' || runBefore == 254));
            runBefore = run;
            run = 0;
        } else {
            check(++run <= 254);
        }
    }
}

void checkWordCount(const char* buffer, int32_t size)
{
    const int32_t words = LeafFile::getWordCountWithSize(buffer, size);
    check(words >= 1 && words <= size / 2 + 2);
}

struct Block {
    int32_t words = 0;
    int32_t start = 0;
    int32_t current = 0;
};

Block layOut(ReadingEngine& engine, int32_t size, bool reset)
{
    BurstCounts counts;
    int32_t delay = 0;
    int32_t chars = 0;
    Block b;
    b.words = engine.displayTextBurstDelayCountNumCharsResetLine(counts, delay, chars, reset);
    b.start = engine.getStart();
    b.current = engine.current();
    check(b.words >= 0 && delay >= 0 && chars >= 0);
    check(b.start >= 0 && b.start <= b.current && b.current <= size);
    check(engine.numLines() >= 0);
    for (int32_t i = 0; i < engine.numLines(); ++i) {
        const ReadingEngine::DrawnLine l = engine.drawnLine(i);
        check(l.text.size() <= engine.line(i).size());
    }
    if (engine.backgroundSet())
        for (int32_t i = 0; i < engine.numBackgroundLines(); ++i)
            (void)engine.drawnBackgroundLine(i);
    return b;
}

// As the reading view steps back: the highlight options have laid the block
// out already; modes 0 to 2 and whole pages lay it out anew; the other page
// options continue from there.
void stepBack(ReadingEngine& engine, int32_t size)
{
    bool highlighted = false;
    const int32_t before = engine.getStart();
    if (!engine.backBlock(highlighted)) {
        check(engine.getStart() == before);
        return;
    }
    check(engine.getStart() >= 0 && engine.getStart() <= size);
    if (!highlighted) {
        const DisplayModeRec& d = engine.options().displayMode;
        layOut(engine, size, d.mode <= 2 || d.modeOpt == ReadingEngine::kWholePage);
    }
}

void readThrough(const uint8_t* params, char* text, int32_t size)
{
    const float spaceWidth = (params[6] & 8) ? 4.0f : 10.0f;
    const float lineHeight = (params[6] & 16) ? 7.5f : 20.0f;
    ReadingEngine engine(std::make_unique<FixedTextMeasure>(10.0f, spaceWidth, lineHeight));

    OptionsRec o;
    o.displayMode.mode = (params[0] & 0x7f) % 6;
    o.displayMode.modeOptCombineRes = (params[0] & 0x80) != 0;
    o.displayMode.modeOpt = params[1] % 11;
    o.displayMode.modeOptNum = params[2] >= 250 ? 1000 * (params[2] - 249) : params[2] % 13 - 1;
    o.font.margin = (params[3] - 16) * 5;
    const float extra = static_cast<float>(params[5] & 0x7f) * 4.0f;
    const float width = (params[5] & 0x80) ? extra : static_cast<float>(o.font.margin) + extra;
    const float height = static_cast<float>(params[4]) * 2.0f;
    engine.setOptions(o);
    engine.setViewSize(width, height);
    engine.initDataWithSize(text, size);

    // Forward to the end: every block takes at least one byte, so a run of
    // more blocks than bytes would never end.
    Block b = layOut(engine, size, true);
    int32_t blocks = 0;
    while (b.words > 0) {
        check(++blocks <= size + 1);
        const Block next = layOut(engine, size, false);
        if (next.words > 0)
            check(next.current > b.current);
        b = next;
    }
    // A view too short for one line shows nothing, and so ends the run.
    check(engine.endOfText() || size == 0 || height - 13.0f < lineHeight);

    for (int i = 0; i < (params[6] >> 5); ++i)
        stepBack(engine, size);
    bool highlighted = false;
    engine.backToPosReset(engine.getStart(), highlighted);
    check(engine.getStart() >= 0 && engine.getStart() <= size);

    // Search for a word of the text chosen by the input.
    int32_t length = 0;
    const char* buffer = engine.bufferAndSize(length);
    std::string_view all(buffer, static_cast<size_t>(length));
    std::string_view word;
    size_t pos = 0;
    for (int k = 0; k <= params[7] % 16 && pos < all.size(); ++k) {
        while (pos < all.size() && separator(static_cast<unsigned char>(all[pos])))
            ++pos;
        size_t end = pos;
        while (end < all.size() && !separator(static_cast<unsigned char>(all[end])))
            ++end;
        word = all.substr(pos, end - pos);
        pos = end;
    }
    // The search starts after the block on screen; a word there or later
    // between two blanks is found, at its sentence's start or before. (A
    // lone sentence mark ends the sentence before, so the one after shows.)
    engine.setPosition(0);
    const int32_t from = engine.current();
    const auto at = static_cast<int32_t>(word.data() - buffer);
    const bool between = at > from && pos < all.size() && all[size_t(at) - 1] == ' ' && all[pos] == ' ' &&
                         word.find_first_of(".!?") != 0;
    engine.searchString(word);
    check(engine.getStart() >= 0 && engine.getStart() <= size);
    if (!word.empty() && between)
        check(engine.getStart() <= at);
    engine.searchString(QString::fromLatin1(word.data(), static_cast<qsizetype>(word.size())));
    layOut(engine, size, false);

    engine.setPercent(params[7]);
    engine.refreshDisplay();
    check(engine.getPercent() >= 0 && engine.getPercent() <= 100);
    check(engine.longestLine() >= 15);
    (void)engine.checkForMargin(static_cast<int32_t>(width));
    layOut(engine, size, true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kParams || size - kParams > kMaxText)
        return 0;
    const uint8_t* params = data;
    const uint8_t* raw = data + kParams;
    const auto n = static_cast<int32_t>(size - kParams);
    const bool atSign = params[6] & 1;
    const bool fromEditor = params[6] & 2;
    const bool keepFormat = params[6] & 4;

    // Reading material.
    char* text = copyOf(raw, size_t(n));
    const int32_t cleaned = LeafFile::cleanDataWithSizeRemoveAtSign(text, n, atSign);
    checkCleaned(text, n, cleaned);
    checkWordCount(text, cleaned);

    // A test story or quiz.
    char* story = copyOf(raw, size_t(n));
    const int32_t storySize = LeafFile::cleanTestWithSizeFromEditorKeepFormat(story, n, fromEditor, keepFormat);
    checkTestCleaned(story, n, storySize, !fromEditor && !keepFormat);
    checkWordCount(story, storySize);
    std::free(story);

    readThrough(params, text, cleaned); // the engine frees the text
    return 0;
}
