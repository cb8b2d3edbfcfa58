/*
 * Converts score records to and from their fixed byte layout and handles the NUL-terminated text
 * fields. Encoding and decoding go through the same offsets and little-endian helpers, so the file
 * does not depend on struct padding or the machine's byte order. A field added to one of the two
 * must be added to the other. Decoding checks the length but not the values.
 */
#include "games/core/GameRecords.h"

#include <algorithm>
#include <cstring>

namespace {

void put32(std::string& out, size_t at, int32_t value)
{
    // Shifting the unsigned form keeps the bits of negative values; 1000 is stored as E8 03 00 00.
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void put16(std::string& out, size_t at, int16_t value)
{
    const auto v = static_cast<uint16_t>(value);
    out[at] = static_cast<char>(v & 0xFF);
    out[at + 1] = static_cast<char>(v >> 8);
}

int32_t get32(std::string_view in, size_t at)
{
    uint32_t v = 0;
    // Starts at the highest byte. The cast to unsigned char stops a byte such as 0xE8 from
    // sign-extending over the bytes already gathered.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(in[at + i]);
    return static_cast<int32_t>(v);
}

int16_t get16(std::string_view in, size_t at)
{
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned char>(in[at]) |
                                                      static_cast<unsigned char>(in[at + 1]) << 8));
}

// The length is bounded by size, so a field without a NUL is not read past its end. The view
// points into the field and must not outlive it.
std::string_view cString(const char* field, size_t size)
{
    return std::string_view(field, strnlen(field, size));
}

} // namespace

std::string GameOptionsRec::textFileName() const { return std::string(cString(textFile, kTextFileSize)); }

void GameOptionsRec::setTextFile(std::string_view macRomanName)
{
    // Clearing the whole field keeps remains of a longer old name out of the file, since all 256
    // bytes are encoded. The name passed in must therefore not be a view of this same field.
    std::memset(textFile, 0, kTextFileSize);
    // A NUL inside the name ends it, as it would on disk.
    macRomanName = macRomanName.substr(0, macRomanName.find('\0'));
    std::memcpy(textFile, macRomanName.data(), std::min(macRomanName.size(), kTextFileSize - 1));
}

std::string_view GameWordRec::textAt(size_t slot) const
{
    return slot < kTextCount ? cString(text[slot], kTextSize) : std::string_view();
}

std::string gamescorefile::fileName(int game) { return "game" + std::to_string(game) + ".db"; }

std::string encodeGameValsRec(const GameValsRec& rec)
{
    using namespace gamescorefile;
    // Starting from zeros is what fills the gaps and the reserve, which no line below writes.
    std::string out(kSize, '\0');
    const GameOptionsRec& o = rec.options;
    std::memcpy(out.data() + kTextFile, o.textFile, GameOptionsRec::kTextFileSize);
    put16(out, kGamelevel, o.gamelevel);
    put32(out, kFlashTime, o.flashTime);
    put32(out, kColors, o.colors);
    put32(out, kDelayTime, o.delayTime);
    put16(out, kNumWordsToFlash, o.numWordsToFlash);
    put32(out, kWidth, o.width);
    put16(out, kHeight, o.height);
    put32(out, kQuestionType, o.questionType);
    put32(out, kTextPosition, o.textPosition);
    out[kRepeatWrongAnswers] = static_cast<char>(o.repeatWrongAnswers);
    out[kEnableSound] = static_cast<char>(o.bEnableSound);
    // Two bytes for each level: level 3 is index 2, at offset 300.
    for (int i = 0; i < kLevelCount; ++i)
        put16(out, kTotalWins + 2 * i, rec.totalWins[i]);
    put16(out, kNumIncorrect, rec.numIncorrect);
    put16(out, kNumCorrect, rec.numCorrect);
    put32(out, kCurrentTextIdx, rec.currentTextIdx);
    return out;
}

bool decodeGameValsRec(std::string_view in, GameValsRec& rec)
{
    using namespace gamescorefile;
    // The one length check; every read below lies within kSize. Longer input is accepted and its
    // tail ignored.
    if (in.size() < kSize)
        return false;
    GameValsRec r;
    GameOptionsRec& o = r.options;
    std::memcpy(o.textFile, in.data() + kTextFile, GameOptionsRec::kTextFileSize);
    // Stored bytes may fill the field without a NUL, so the last one is forced to 0.
    o.textFile[GameOptionsRec::kTextFileSize - 1] = '\0';
    o.gamelevel = get16(in, kGamelevel);
    o.flashTime = get32(in, kFlashTime);
    o.colors = get32(in, kColors);
    o.delayTime = get32(in, kDelayTime);
    o.numWordsToFlash = get16(in, kNumWordsToFlash);
    o.width = get32(in, kWidth);
    o.height = get16(in, kHeight);
    o.questionType = get32(in, kQuestionType);
    o.textPosition = get32(in, kTextPosition);
    o.repeatWrongAnswers = static_cast<uint8_t>(in[kRepeatWrongAnswers]);
    o.bEnableSound = static_cast<uint8_t>(in[kEnableSound]);
    for (int i = 0; i < kLevelCount; ++i)
        r.totalWins[i] = get16(in, kTotalWins + 2 * i);
    r.numIncorrect = get16(in, kNumIncorrect);
    r.numCorrect = get16(in, kNumCorrect);
    r.currentTextIdx = get32(in, kCurrentTextIdx);
    rec = r;
    return true;
}
