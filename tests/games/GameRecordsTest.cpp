// The score record on disk: 828 bytes at fixed offsets, little-endian.

#include <gtest/gtest.h>

#include "games/core/GameRecords.h"

namespace {

// Pins the stored form of the score record from both sides: one record with telling values is
// encoded and read at the named offsets, then decoded again and compared by encoding it once more.
// The small readers put multi-byte values together by hand, so the checks do not depend on the
// machine's byte order. They start from unsigned bytes, because a plain char holding 0xFE may be
// negative and would spread its sign over the higher bytes.
unsigned byteAt(const std::string& s, size_t i) { return static_cast<unsigned char>(s[i]); }

uint32_t le32(const std::string& s, size_t at)
{
    // The lowest byte comes first: 04 03 02 01 gives 0x01020304.
    return byteAt(s, at) | byteAt(s, at + 1) << 8 | byteAt(s, at + 2) << 16 | uint32_t(byteAt(s, at + 3)) << 24;
}

uint16_t le16(const std::string& s, size_t at) { return static_cast<uint16_t>(byteAt(s, at) | byteAt(s, at + 1) << 8); }

GameValsRec distinctRecord()
{
    GameValsRec r;
    GameOptionsRec& o = r.options;
    o.setTextFile("# Game Text 1");
    o.gamelevel = 7;
    // Four different bytes, so a swapped order shows.
    o.flashTime = 0x01020304;
    o.colors = 2;
    o.delayTime = -5;
    o.numWordsToFlash = 3;
    o.width = 0x0A0B0C0D;
    o.height = 4;
    o.questionType = 2;
    o.textPosition = 1;
    o.repeatWrongAnswers = 1;
    o.bEnableSound = 0xFE;
    for (int i = 0; i < kLevelCount; ++i)
        r.totalWins[i] = static_cast<int16_t>(100 + i);
    r.numIncorrect = -2;
    r.numCorrect = 0x1234;
    r.currentTextIdx = -1;
    return r;
}

TEST(GameScoreFile, FieldsLieAtTheirOffsetsAndFillAndReserveAreZero)
{
    const std::string bytes = encodeGameValsRec(distinctRecord());
    ASSERT_EQ(bytes.size(), 828u);
    using namespace gamescorefile;
    EXPECT_EQ(bytes.substr(0, 13), "# Game Text 1");
    EXPECT_EQ(byteAt(bytes, 13), 0u);
    EXPECT_EQ(le16(bytes, kGamelevel), 7u);
    EXPECT_EQ(le32(bytes, kFlashTime), 0x01020304u);
    EXPECT_EQ(le32(bytes, kColors), 2u);
    // -5 as 32-bit two's complement.
    EXPECT_EQ(le32(bytes, kDelayTime), 0xFFFFFFFBu);
    EXPECT_EQ(le16(bytes, kNumWordsToFlash), 3u);
    EXPECT_EQ(le32(bytes, kWidth), 0x0A0B0C0Du);
    EXPECT_EQ(le16(bytes, kHeight), 4u);
    EXPECT_EQ(le32(bytes, kQuestionType), 2u);
    EXPECT_EQ(le32(bytes, kTextPosition), 1u);
    EXPECT_EQ(byteAt(bytes, kRepeatWrongAnswers), 1u);
    EXPECT_EQ(byteAt(bytes, kEnableSound), 0xFEu);
    for (int i = 0; i < kLevelCount; ++i)
        EXPECT_EQ(le16(bytes, kTotalWins + 2 * i), 100u + i);
    EXPECT_EQ(le16(bytes, kNumIncorrect), 0xFFFEu);
    EXPECT_EQ(le16(bytes, kNumCorrect), 0x1234u);
    EXPECT_EQ(le32(bytes, kCurrentTextIdx), 0xFFFFFFFFu);
    // Fill bytes that no field check above reads, so a stray value would otherwise go unseen.
    for (size_t fill : {258u, 259u, 274u, 275u, 282u, 283u, 294u, 295u, 322u, 323u})
        EXPECT_EQ(byteAt(bytes, fill), 0u) << fill;
    for (size_t i = kReserve; i < kSize; ++i)
        ASSERT_EQ(byteAt(bytes, i), 0u) << i;
}

TEST(GameScoreFile, ReadsBackWhatItWroteAndRefusesAShortRecord)
{
    const GameValsRec r = distinctRecord();
    std::string bytes = encodeGameValsRec(r);
    // The bytes after the name's NUL do not reach the name.
    bytes[200] = 'x';
    bytes[255] = 'y';
    GameValsRec back;
    ASSERT_TRUE(decodeGameValsRec(bytes, back));
    EXPECT_EQ(back.options.textFileName(), "# Game Text 1");
    EXPECT_EQ(back.options.textFile[255], '\0');
    // Compared from byte 256 on, past the name, whose tail was altered above.
    EXPECT_EQ(encodeGameValsRec(back).substr(256), encodeGameValsRec(r).substr(256));

    GameValsRec untouched = r;
    EXPECT_FALSE(decodeGameValsRec(bytes.substr(0, 827), untouched));
    EXPECT_EQ(encodeGameValsRec(untouched), encodeGameValsRec(r));
    // A longer file gives its first 828 bytes.
    EXPECT_TRUE(decodeGameValsRec(bytes + "tail", back));
}

TEST(GameScoreFile, TextNamesAreCutTo255BytesAndEndAtANul)
{
    GameOptionsRec o;
    // Of the 300 letters 255 stay; the field's last byte is kept for the closing NUL.
    o.setTextFile(std::string(300, 'a'));
    EXPECT_EQ(o.textFileName().size(), 255u);
    // The length is passed because the literal alone would end at its NUL. Index 3, where the c
    // stood, must be zero: nothing after the NUL is carried over.
    o.setTextFile(std::string("ab\0cd", 5));
    EXPECT_EQ(o.textFileName(), "ab");
    EXPECT_EQ(o.textFile[3], '\0');
    EXPECT_EQ(gamescorefile::fileName(3), "game3.db");
}

} // namespace
