// Byte-exact checks of the two option records against fixtures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/options/OptionsRec.h"
#include "OptionsTestBytes.h"

namespace {

using optionstest::Bytes;

// Every field a value of its own, including negative and high-bit ones.
OptionsRec sampleRecord()
{
    // Different values make two swapped fields show up in a comparison. This record and
    // sampleFixture describe the same data and have to be changed together.
    OptionsRec r;
    r.lowSpeed = 101;
    r.highSpeed = 2002;
    r.speed = 303;
    r.speechSpeed = -4;
    r.timer = 0x80000005u;
    r.unit = 0xBEEF;
    r.windowX = -1;
    r.windowY = 77;
    r.windowWidth = 801;
    r.windowHeight = 602;
    r.burst = {4, 999};
    // Seven numbers are followed by seven one-byte flags. The last flag is 0xFE and not 1, which
    // shows that the codec keeps the byte and does not reduce it to 0 or 1.
    r.delay = {11, 12, 13, 14, 15, 16, 17, 1, 0, 1, 1, 0, 1, 0xFE};
    r.font.fontColor = {1, 2, 3, 4};
    r.font.backgroundColor = {5, 6, 7, 8};
    r.font.highlightBackgroundColor = {9, 10, 11, 12};
    r.font.highlightFontColor = {65535, 0, 32768, 65535};
    r.font.margin = 553;
    r.font.style = 15;
    r.font.size = 48;
    std::strcpy(r.font.fontName, "Caf\x8E-Bold"); // Mac Roman e acute
    // Because of this byte the codec has to carry the whole 256-byte field and not stop at the
    // NUL.
    r.font.fontName[200] = 'T';                    // a tail after the NUL
    r.displayMode = {4, 9, 3, true};
    r.hideProgress = 1;
    r.hideControls = 0;
    r.jnk1 = -3;
    return r;
}

// The record has 436 bytes, and Bytes starts them all at zero. Bytes 22, 23, 83, 429 to 431 and
// 435 are set by no line here: they are the fill between fields.
Bytes sampleFixture()
{
    Bytes f(436);
    f.i32(0, 101);
    f.i32(4, 2002);
    f.i32(8, 303);
    f.i32(12, -4);
    f.i32(16, static_cast<int32_t>(0x80000005u));
    // Little-endian, so the low byte EF of 0xBEEF comes first.
    f.u8(20, 0xEF);
    f.u8(21, 0xBE);
    f.i32(24, -1);
    f.i32(28, 77);
    f.i32(32, 801);
    f.i32(36, 602);
    f.i32(40, 4);
    f.i32(44, 999);
    // The seven delays take bytes 48 to 75, the last one starting at 48 + 4 * 6 = 72, and the
    // flags follow at 76.
    for (int i = 0; i < 7; ++i)
        f.i32(48 + 4 * i, 11 + i);
    const uint8_t flags[] = {1, 0, 1, 1, 0, 1, 0xFE};
    for (int i = 0; i < 7; ++i)
        f.u8(76 + i, flags[i]);
    const int32_t colors[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 65535, 0, 32768, 65535};
    // Four colours of four components fill bytes 84 to 147, so the margin follows at 148.
    for (int i = 0; i < 16; ++i)
        f.i32(84 + 4 * i, colors[i]);
    f.i32(148, 553);
    f.i32(152, 15);
    f.i32(156, 48);
    f.str(160, "Caf\x8E-Bold");
    f.u8(160 + 200, 'T');
    f.i32(416, 4);
    f.i32(420, 9);
    f.i32(424, 3);
    f.u8(428, 1);
    f.u8(432, 1);
    f.u8(433, 0);
    f.u8(434, 0xFD); // -3
    return f;
}

TEST(OptionsRecTest, EncodesEveryFieldAtItsOffsetWithZeroFill)
{
    const std::string bytes = encodeOptionsRec(sampleRecord());
    ASSERT_EQ(bytes.size(), 436u);
    const Bytes expected = sampleFixture();
    // Compared byte by byte, so that a failure names the offset of the field that is wrong.
    for (size_t i = 0; i < 436; ++i)
        EXPECT_EQ(static_cast<unsigned char>(bytes[i]), static_cast<unsigned char>(expected.b[i])) << "offset " << i;
}

TEST(OptionsRecTest, DecodesTheFixtureAndReencodesItExactly)
{
    const Bytes f = sampleFixture();
    OptionsRec r;
    ASSERT_TRUE(decodeOptionsRec(f.data(), f.b.size(), r));
    EXPECT_EQ(r.speechSpeed, -4);
    EXPECT_EQ(r.timer, 0x80000005u);
    EXPECT_EQ(r.unit, 0xBEEF);
    EXPECT_EQ(r.windowX, -1);
    EXPECT_EQ(r.delay.minimumDelay, 17);
    EXPECT_EQ(r.delay.bMinimumDelay, 0xFE);
    EXPECT_EQ(r.font.highlightFontColor.b, 32768);
    EXPECT_STREQ(r.font.fontName, "Caf\x8E-Bold");
    EXPECT_EQ(r.font.fontName[200], 'T');
    EXPECT_TRUE(r.displayMode.modeOptCombineRes);
    EXPECT_EQ(r.jnk1, -3);
    // Encoding the decoded record must give back the same 436 bytes, which also covers the fields
    // not checked one by one above.
    EXPECT_EQ(encodeOptionsRec(r), f.b);
}

TEST(OptionsRecTest, FillBytesAreIgnoredOnReadAndZeroOnWrite)
{
    Bytes f = sampleFixture();
    // These are the fill bytes between fields. The noise must change no field on reading, and
    // because the encoder writes zeros there, the result equals the clean fixture.
    for (size_t at : {22u, 23u, 83u, 429u, 430u, 431u, 435u})
        f.u8(at, 0xAA);
    OptionsRec r;
    ASSERT_TRUE(decodeOptionsRec(f.data(), f.b.size(), r));
    EXPECT_EQ(encodeOptionsRec(r), sampleFixture().b);
}

// A false result does not mean an untouched record: fields that lie wholly inside the data are
// set, and the others keep what they held. A caller can therefore fill in defaults first and
// decode over them.
TEST(OptionsRecTest, ShortDataReadsOnlyWholeFieldsAndKeepsTheRest)
{
    const Bytes f = sampleFixture();
    OptionsRec r;
    r.speed = 250;
    r.font.size = 48;
    std::strcpy(r.font.fontName, "ArialMT");
    // 10 bytes: lowSpeed and highSpeed whole, speed only half there.
    EXPECT_FALSE(decodeOptionsRec(f.data(), 10, r));
    // Bytes 0 to 7 hold the first two fields. Bytes 8 and 9 are half of speed, so speed keeps its
    // 250.
    EXPECT_EQ(r.lowSpeed, 101);
    EXPECT_EQ(r.highSpeed, 2002);
    EXPECT_EQ(r.speed, 250);
    EXPECT_EQ(r.font.size, 48);
    EXPECT_STREQ(r.font.fontName, "ArialMT");
    // Ending inside the font name: the name is not taken in part.
    EXPECT_FALSE(decodeOptionsRec(f.data(), 200, r));
    // The name takes bytes 160 to 415, so data ending at 200 covers 40 of its bytes and the name
    // set above stays.
    EXPECT_EQ(r.font.size, 48);
    EXPECT_STREQ(r.font.fontName, "ArialMT");
    EXPECT_EQ(r.displayMode.mode, 0);
}

TEST(OptionsRecTest, AnUnterminatedFontNameIsCutAtTheLastByte)
{
    Bytes f = sampleFixture();
    // Fills all 256 bytes of the name and leaves no NUL. The decoder has to put one in the last
    // byte, which leaves 255 characters.
    for (size_t i = 0; i < 256; ++i)
        f.u8(160 + i, 'x');
    OptionsRec r;
    ASSERT_TRUE(decodeOptionsRec(f.data(), f.b.size(), r));
    EXPECT_EQ(std::strlen(r.font.fontName), 255u);
}

// ---------------------------------------------------------------- custom option record

OptionsPCRec samplePCRecord()
{
    // The counterpart of samplePCFixture: a field changed here needs the same change at its offset
    // there.
    OptionsPCRec p;
    std::strcpy(p.name, "Fast \xA5 drill"); // Mac Roman bullet
    p.speed = 450;
    p.backgroundColor = {1, 2, 3};
    p.modeCopy = 3;
    p.modeOptNumCopy1 = 2;
    p.modeOptNumCopy2 = 2;
    p.burstType = 2;
    p.lowSpeed = 100;
    p.highSpeed = 2000;
    p.unit = 1;
    p.bLongWordDelay = 1;
    p.longWordDelay = 401;
    p.wordLength = 9;
    p.bSentenceDelay = 1;
    p.sentenceDelay = 402;
    p.bPuctuationDelay = 1;
    p.punctuationDelay = 403;
    p.bFixed = 1;
    std::strcpy(p.fontName, "Arial");
    p.fontColor = {4, 5, 6};
    p.bold = 3;
    p.style4 = 1;
    p.style8 = 1;
    p.size = 22;
    p.windowX = -1;
    p.windowY = 10;
    p.windowWidth = 1024;
    p.windowHeight = 738;
    p.margin = 947;
    p.showProgress = 1;
    p.showControls = 0;
    p.timerMinutes = 2;
    // Negative, to show that this field is signed. It is stored in 16 bits.
    p.timerSeconds = -30;
    p.style2 = 1;
    p.mode = 3;
    p.modeOpt = 8;
    p.modeOptNum = 2;
    p.modeOptCombineRes = 1;
    p.highlightBackgroundColor = {7, 8, 9};
    p.highlightFontColor = {10, 11, 12};
    p.bBeginningOfLineDelay = 1;
    p.beginningOfLineDelay = 404;
    p.bBeginningOfPageDelay = 1;
    p.beginningOfPageDelay = 405;
    p.bMinimumDelay = 1;
    p.minimumDelay = 406;
    p.burstNum = 7;
    p.speechSpeed = 12;
    return p;
}

Bytes samplePCFixture()
{
    // A record of 692 bytes, mostly 32-bit values. The exceptions are the bytes at 328, 329, 414
    // and 428 and the 16-bit values at 330 and 332. Offsets that no line sets belong to no field
    // and stay zero.
    Bytes f(692);
    f.str(0, "Fast \xA5 drill");
    f.i32(84, 450);
    // Colours have three components here and leave four unused bytes behind: 92, 96 and 100 are
    // set, 104 is skipped and the next field starts at 108.
    f.i32(92, 1);
    f.i32(96, 2);
    f.i32(100, 3);
    f.i32(108, 3);
    f.i32(112, 2);
    f.i32(116, 2);
    f.i32(120, 2);
    f.i32(132, 100);
    f.i32(136, 2000);
    f.i32(140, 1);
    f.i32(144, 1);
    f.i32(148, 401);
    f.i32(152, 9);
    f.i32(156, 1);
    f.i32(160, 402);
    f.i32(164, 1);
    f.i32(168, 403);
    f.i32(172, 1);
    f.str(176, "Arial");
    f.i32(260, 4);
    f.i32(264, 5);
    f.i32(268, 6);
    f.i32(288, 3);
    f.i32(292, 1);
    f.i32(296, 1);
    f.i32(300, 22);
    f.i32(308, -1);
    f.i32(312, 10);
    f.i32(316, 1024);
    f.i32(320, 738);
    f.i32(324, 947);
    f.u8(328, 1);
    f.u8(329, 0);
    f.i16(330, 2);
    // -30 is 0xFFE2 in 16 bits, so the bytes are E2 and FF.
    f.i16(332, -30);
    f.u8(414, 1);
    f.i32(416, 3);
    f.i32(420, 8);
    f.i32(424, 2);
    f.u8(428, 1);
    f.i32(436, 7);
    f.i32(440, 8);
    f.i32(444, 9);
    f.i32(452, 10);
    f.i32(456, 11);
    f.i32(460, 12);
    f.i32(464, 1);
    f.i32(468, 404);
    f.i32(472, 1);
    f.i32(476, 405);
    f.i32(480, 1);
    f.i32(484, 406);
    f.i32(488, 7);
    f.i32(552, 12);
    return f;
}

TEST(OptionsRecTest, CustomRecordEncodesAtItsOffsetsAndZeroesTheRest)
{
    unsigned char out[692];
    // The encoder writes into the caller's buffer, so the buffer starts with 0xCC. A byte the
    // encoder forgets to clear keeps that value and fails the comparison.
    std::memset(out, 0xCC, sizeof out);
    encodeOptionsPCRec(samplePCRecord(), out);
    const Bytes expected = samplePCFixture();
    for (size_t i = 0; i < 692; ++i)
        EXPECT_EQ(out[i], static_cast<unsigned char>(expected.b[i])) << "offset " << i;
}

TEST(OptionsRecTest, CustomRecordDecodesIgnoringUnlistedBytes)
{
    Bytes f = samplePCFixture();
    // Noise in bytes without a field (the gaps after the colours and the tail).
    for (size_t at : {81u, 104u, 124u, 272u, 304u, 334u, 413u, 432u, 448u, 500u, 600u, 691u})
        f.u8(at, 0x5A);
    OptionsPCRec p;
    ASSERT_TRUE(decodeOptionsPCRec(f.data(), f.b.size(), p));
    EXPECT_STREQ(p.name, "Fast \xA5 drill");
    EXPECT_EQ(p.timerSeconds, -30);
    EXPECT_EQ(p.windowX, -1);
    EXPECT_EQ(p.speechSpeed, 12);
    unsigned char again[692];
    encodeOptionsPCRec(p, again);
    // The record has no place for the noise, so encoding it again gives the clean fixture.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(again), 692), samplePCFixture().b);
}

TEST(OptionsRecTest, CustomRecordNamesAreTerminatedAndShortDataRefused)
{
    Bytes f = samplePCFixture();
    // Both text areas are 84 bytes long and get no NUL. The name is cut to 80 characters and the
    // font name to 79, so their fields differ by one byte.
    for (size_t i = 0; i < 84; ++i)
        f.u8(i, 'n');
    for (size_t i = 176; i < 260; ++i)
        f.u8(i, 'f');
    OptionsPCRec p;
    ASSERT_TRUE(decodeOptionsPCRec(f.data(), f.b.size(), p));
    EXPECT_EQ(std::strlen(p.name), 80u);
    EXPECT_EQ(std::strlen(p.fontName), 79u);

    // One byte short is refused as a whole, and the record is reset. This differs from
    // decodeOptionsRec, which keeps old values, so defaults filled in beforehand would be lost
    // here.
    EXPECT_FALSE(decodeOptionsPCRec(f.data(), 691, p));
    EXPECT_EQ(p.name[0], '\0');
    EXPECT_EQ(p.speed, 0);
}

} // namespace
