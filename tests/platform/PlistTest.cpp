/*
 * Checks the property list values and their reading and writing, in XML and in binary form. A
 * sample tree goes through a file and back, and hand-built documents test how missing keys, signed
 * numbers and out-of-range reals are read. Damaged, looping or very deep input must make parse
 * return false and leave the caller's value as it was. Small helpers assemble binary lists byte by
 * byte, since such broken ones have to be made by hand, and libplist supplies a well-formed one
 * for comparison.
 */
#include "platform/Plist.h"

#include "platform/AtomicFile.h"
#include "TestSupport.h"

#include <gtest/gtest.h>
#include <plist/plist.h>
#include <cstdlib>
#include <limits>
#include <vector>

using platform::PlistValue;
namespace Plist = platform::Plist;

namespace {

class PlistTest : public testsupport::DataFolderTest {};

// Builds a tree with values that are easy to lose on the way: markup characters, an empty string,
// empty containers, the limits of int64_t and bytes that are not text.
PlistValue sample()
{
    PlistValue inner = PlistValue::dict();
    inner.set("Class", PlistValue::string("Morning \xC3\xA9l\xC3\xA8ves & <friends>"));
    PlistValue users = PlistValue::array();
    users.append(PlistValue::string("Ann"));
    users.append(PlistValue::string(""));
    inner.set("Users", users);

    PlistValue nested = PlistValue::array();
    nested.append(inner);
    nested.append(PlistValue::array()); // empty array inside an array
    nested.append(PlistValue::dict());

    PlistValue root = PlistValue::dict();
    root.set("ScreenX", PlistValue::integer(-1));
    root.set("Min", PlistValue::integer(std::numeric_limits<int64_t>::min()));
    root.set("Max", PlistValue::integer(std::numeric_limits<int64_t>::max()));
    // 4294967295 is 2^32 - 1, which would turn into -1 if it passed through a signed 32-bit
    // integer.
    root.set("U32", PlistValue::integer(4294967295LL));
    root.set("Zero", PlistValue::integer(0));
    root.set("SpeakingOn", PlistValue::boolean(false));
    root.set("TipStartup", PlistValue::boolean(true));
    root.set("Factor", PlistValue::real(1.5));
    // The fraction .125 is an exact binary value, so comparing for equality is fair. Output with
    // too few digits would change it, and six fixed decimals would turn the 1e-9 below into 0.
    root.set("Seconds", PlistValue::real(-760000000.125));
    root.set("Tiny", PlistValue::real(1e-9));
    // An XML parser turns a raw CR LF into a single LF, so the carriage return survives only if it
    // is written as a character reference.
    root.set("Name", PlistValue::string("a\tb\r\nc"));
    // The length is explicit because the data starts with a NUL: three bytes plus the six of "
    // bytes" make 9.
    root.set("Blob", PlistValue::data(std::string("\x00\xFF\x01 bytes", 9)));
    root.set("Classes", nested);
    return root;
}

TEST_F(PlistTest, EveryTypeRoundTripsThroughAFile)
{
    const PlistValue root = sample();
    const std::string path = data() + "prefs";
    ASSERT_TRUE(Plist::writeFile(path, root));

    PlistValue back;
    ASSERT_TRUE(Plist::readFile(path, back));
    EXPECT_TRUE(back == root);
    // Keys keep the order they were set in.
    ASSERT_EQ(back.items().size(), root.items().size());
    // The size check above keeps the index inside both lists.
    for (size_t i = 0; i < root.items().size(); ++i)
        EXPECT_EQ(back.items()[i].first, root.items()[i].first);
    EXPECT_EQ(back.find("ScreenX")->toInt(), -1);
    EXPECT_EQ(back.find("Classes")->at(0).find("Users")->at(0).toString(), "Ann");
}

TEST_F(PlistTest, NegativeIntegersAreWrittenSigned)
{
    // Files made elsewhere read "-1" as minus one, not as a huge unsigned number.
    PlistValue root = PlistValue::dict();
    root.set("PercentComp", PlistValue::integer(-1));
    // The text itself is inspected because a round trip could hide the mistake:
    // 18446744073709551615 wraps back to -1 when it is read into a signed 64-bit integer.
    EXPECT_NE(Plist::toXml(root).find("<integer>-1</integer>"), std::string::npos);

    PlistValue read;
    ASSERT_TRUE(Plist::parse("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                             "<key>ScreenY</key><integer>-1</integer></dict></plist>",
                             read));
    EXPECT_EQ(read.find("ScreenY")->toInt(), -1);
}

TEST_F(PlistTest, MissingKeyIsDetectableAndReadsAsZero)
{
    PlistValue read;
    ASSERT_TRUE(Plist::parse("<plist version=\"1.0\"><dict><key>MenuSound</key><false/>"
                             "<key>LowSpeedKey</key><integer>0</integer></dict></plist>",
                             read));
    EXPECT_TRUE(read.contains("MenuSound"));
    EXPECT_TRUE(read.contains("LowSpeedKey"));
    EXPECT_FALSE(read.contains("TipStartup"));
    EXPECT_EQ(read.find("TipStartup"), nullptr);
    // A present NO or 0 is told apart from a missing key only by contains/find.
    EXPECT_FALSE(read.find("MenuSound")->toBool());
    // A value made by the default constructor reads as 0 or as an empty string, so a reader needs
    // contains or find to notice that a key is absent.
    EXPECT_EQ(PlistValue().toInt(), 0);
    EXPECT_EQ(PlistValue().toString(), "");
}

TEST_F(PlistTest, MalformedInputFailsAndLeavesTheOutputAlone)
{
    const std::string cases[] = {
        "",
        "not a property list",
        "<?xml version=\"1.0\"?><plist><dict><key>a</key><integer>1</integer><key>b</key><str",
        "<plist><dict><integer>1</integer></dict></plist>", // a value without its key
        "<plist></plist>",
        "bplist00\x01\x02", // binary header, nothing behind it
        std::string(40, '\0'),
    };
    for (const std::string& bytes : cases) {
        // The preset value reveals a parse that writes to its output before it has failed.
        PlistValue out = PlistValue::string("kept");
        std::string error;
        EXPECT_FALSE(Plist::parse(bytes, out, &error)) << bytes;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(out.toString(), "kept");
    }
    PlistValue out;
    EXPECT_FALSE(Plist::readFile(data() + "missing", out));
}

TEST_F(PlistTest, DeepNestingIsRefusedNotACrash)
{
    // A parser that recurses once per level would run out of stack here. At 15 bytes a level the
    // text is about 3 MB.
    const int depth = 200000;
    std::string xml = "<plist version=\"1.0\">";
    for (int i = 0; i < depth; ++i)
        xml += "<array>";
    for (int i = 0; i < depth; ++i)
        xml += "</array>";
    xml += "</plist>";
    PlistValue out;
    EXPECT_FALSE(Plist::parse(xml, out));

    // A few levels, with empty arrays written "<array/>", are fine.
    PlistValue ok;
    ASSERT_TRUE(Plist::parse("<plist><array><array/><dict><key>a</key><array><array/></array></dict>"
                             "</array></plist>",
                             ok));
    // The outer array holds the empty array and the dictionary, which makes two.
    EXPECT_EQ(ok.size(), 2u);
}

// A binary property list of the given objects (each its marker and body,
// references of refSize bytes), the first object the root.
std::string binaryList(const std::vector<std::string>& objects, int refSize = 4)
{
    // The layout is the 8-byte header, the objects, a table with each object's offset, then a
    // 32-byte trailer. A list of the single object "\xA0" has it at offset 8, the table at 9 and
    // 45 bytes in all: 8 + 1 + 4 + 32.
    std::string out = "bplist00";
    std::vector<uint64_t> offsets;
    for (const std::string& o : objects) {
        offsets.push_back(out.size());
        out += o;
    }
    const uint64_t table = out.size();
    // Appends the low n bytes of v, highest first, so be(9, 4) adds 00 00 00 09.
    auto be = [&](uint64_t v, int n) {
        for (int i = n - 1; i >= 0; --i)
            out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    for (uint64_t off : offsets)
        be(off, 4);
    // The trailer: six unused bytes, the width of a table entry, the width of a reference, then
    // the object count, the index of the root and the position of the table as 8-byte numbers.
    out += std::string(6, '\0');
    out += static_cast<char>(4);
    out += static_cast<char>(refSize);
    be(objects.size(), 8);
    be(0, 8);
    be(table, 8);
    return out;
}

// An object reference as big-endian bytes, so ref(1) gives 00 00 00 01. The size has to equal the
// refSize given to binaryList, or the reader splits the references wrongly.
std::string ref(uint64_t r, int size = 4)
{
    std::string s;
    for (int i = size - 1; i >= 0; --i)
        s += static_cast<char>((r >> (8 * i)) & 0xFF);
    return s;
}

// A dictionary {key: value} whose key and value are objects 1 and 2.
std::string oneEntryDict(const std::string& key, const std::string& value)
{
    // 0xD1 marks a dictionary with one entry; the key references come first, then the value
    // references.
    return binaryList({std::string("\xD1") + ref(1) + ref(2), key, value});
}

TEST_F(PlistTest, DamagedListsAreRefusedNeverAnAbortOrAnOverflow)
{
    // One level of nesting per object, a hundred thousand deep: 900 KB.
    std::vector<std::string> deep;
    const int depth = 100000;
    // Object i is an array holding only object i + 1. Each costs nine bytes: the marker, a
    // four-byte reference and a four-byte table entry.
    for (int i = 0; i < depth - 1; ++i)
        deep.push_back(std::string("\xA1") + ref(uint64_t(i + 1)));
    // An empty array ends the chain.
    deep.push_back("\xA0");
    // Each level refers twice to the next: sixty levels would unfold to 2^60 nodes.
    std::vector<std::string> shared;
    for (int i = 0; i < 60; ++i)
        shared.push_back(std::string("\xA2") + ref(uint64_t(i + 1)) + ref(uint64_t(i + 1)));
    // The shared leaf is the integer 1. The file has only 61 objects, so its size gives no hint of
    // the unfolded tree.
    shared.push_back("\x10\x01");

    // Inputs with a NUL inside are built with an explicit length, because a plain C string would
    // end at the NUL. The length past the end is the largest signed 64-bit number, so adding an
    // offset to it before the bounds check would overflow.
    const std::string cases[] = {
        std::string("<string>\0</string>", 18),
        std::string("<plist><dict><key>Tip\0Number</key><integer>1</integer></dict></plist>", 69),
        std::string("<plist><dict><key>TabLabel</key><string>Course\0Mode</string></dict></plist>", 74),
        "<plist><dict><key>A</key><string>x&#0;y</string></dict></plist>",
        binaryList(deep),
        binaryList(shared),
        binaryList({std::string("\xA1") + ref(0)}),                                  // an array that holds itself
        oneEntryDict(std::string("\x53Ta\0", 4), "\x10\x01"),                                       // NUL in a key
        oneEntryDict("\x51" "A", std::string("\x54Mo\0e", 5)),                       // NUL in a string
        oneEntryDict("\x51" "A", std::string("\x62\x00\x41\x00\x00", 5)),            // NUL in a UTF-16 string
        oneEntryDict("\x10\x01", "\x10\x01"),                                        // a number as a key
        oneEntryDict("\x51" "A", "\x5F\x13\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFF"),        // a length past the end
        binaryList({std::string("\xD1") + ref(1) + ref(7), "\x51" "A"}),             // a reference past the end
    };
    for (const std::string& bytes : cases) {
        PlistValue out = PlistValue::string("kept");
        EXPECT_FALSE(Plist::parse(bytes, out)) << bytes.size() << " bytes: " << bytes.substr(0, 60);
        EXPECT_EQ(out.toString(), "kept");
    }
    // Confirms that the deep case has its intended size; it comes to 900036 bytes.
    EXPECT_GT(binaryList(deep).size(), 850000u);

    // The same shapes, well formed, read.
    PlistValue ok;
    // 0x63 announces three UTF-16 units: 00E9, then the surrogate pair D83D DE00, which stands for
    // U+1F600. The pair must be joined into one four-byte UTF-8 sequence.
    ASSERT_TRUE(Plist::parse(oneEntryDict("\x51" "A", std::string("\x63\x00\xE9\xD8\x3D\xDE\x00", 7)), ok));
    EXPECT_EQ(ok.find("A")->toString(), "\xC3\xA9\xF0\x9F\x98\x80");
    // The last sixty objects still refer to their old indexes near 100000, so the loop renumbers
    // them from 1. The closing empty array has no reference and stays as it is.
    std::vector<std::string> fine(deep.end() - 60, deep.end());
    for (size_t i = 0; i + 1 < fine.size(); ++i)
        fine[i] = std::string("\xA1") + ref(uint64_t(i + 1));
    EXPECT_TRUE(Plist::parse(binaryList(fine), ok));
}

// Converting a double outside the range of int64_t is undefined in C++, so toInt has to check
// before it casts. The case 9223372036854775808.0 is 2^63, one above the maximum. The maximum
// itself rounds to 2^63 as a double, so a test with "greater than" alone would let this value
// through. In range, the fraction is cut toward zero: -2.9 gives -2.
TEST_F(PlistTest, RealsReadAsIntegersAreClamped)
{
    const struct {
        double real;
        int64_t integer;
    } cases[] = {
        {1e300, std::numeric_limits<int64_t>::max()},
        {-1e300, std::numeric_limits<int64_t>::min()},
        {9223372036854775808.0, std::numeric_limits<int64_t>::max()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<int64_t>::max()},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {-2.9, -2},
        {1.5, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlistValue::real(c.real).toInt(), c.integer) << c.real;
    // The same limit must hold for a real that came from a file.
    PlistValue read;
    ASSERT_TRUE(Plist::parse("<plist><dict><key>LowSpeedKey</key><real>1e300</real></dict></plist>", read));
    EXPECT_EQ(read.find("LowSpeedKey")->toInt(), std::numeric_limits<int64_t>::max());
}

TEST_F(PlistTest, ReadsABinaryPropertyList)
{
    // A data folder made on a Mac may hold binary lists; libplist writes one here.
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "VoiceID", plist_new_uint(201));
    // The call takes an unsigned number, so -1 goes in as 2^64 - 1 and has to come back as -1.
    plist_dict_set_item(root, "ScreenX", plist_new_uint(static_cast<uint64_t>(-1)));
    plist_dict_set_item(root, "TabLabel", plist_new_string("Course Mode"));
    plist_dict_set_item(root, "OverrideSpeedFactor", plist_new_real(1.5));
    plist_dict_set_item(root, "SpeakingOn", plist_new_bool(1));
    plist_t scores = plist_new_array();
    plist_t one = plist_new_dict();
    plist_dict_set_item(one, "PercentComp", plist_new_uint(static_cast<uint64_t>(-1)));
    plist_array_append_item(scores, one);
    plist_dict_set_item(root, "Scores", scores);
    char* bin = nullptr;
    uint32_t len = 0;
    plist_to_bin(root, &bin, &len);
    // Items set or appended belong to their container, so freeing the root frees scores and one as
    // well.
    plist_free(root);
    ASSERT_NE(bin, nullptr);
    // The buffer from plist_to_bin is the caller's to free, so its bytes are copied first.
    const std::string bytes(bin, len);
    std::free(bin);
    // Makes sure that the file really takes the binary path through the reader.
    ASSERT_EQ(bytes.compare(0, 8, "bplist00"), 0);
    writeFile("prefs", bytes);

    PlistValue read;
    ASSERT_TRUE(Plist::readFile(data() + "prefs", read));
    EXPECT_EQ(read.find("VoiceID")->toInt(), 201);
    EXPECT_EQ(read.find("ScreenX")->toInt(), -1);
    EXPECT_EQ(read.find("TabLabel")->toString(), "Course Mode");
    EXPECT_EQ(read.find("OverrideSpeedFactor")->toReal(), 1.5);
    EXPECT_TRUE(read.find("SpeakingOn")->toBool());
    EXPECT_EQ(read.find("Scores")->at(0).find("PercentComp")->toInt(), -1);

    // Cut short, it is refused.
    PlistValue cut;
    // Ten bytes fewer cut into the 32-byte trailer, without which the table cannot be found.
    EXPECT_FALSE(Plist::parse(std::string_view(bytes).substr(0, bytes.size() - 10), cut));
}

TEST_F(PlistTest, FailedWriteKeepsTheOldFile)
{
    const std::string path = data() + "globalConfig";
    PlistValue before = PlistValue::dict();
    before.set("FontSizeKey", PlistValue::integer(18));
    ASSERT_TRUE(Plist::writeFile(path, before));

    // Makes the write stage fail on purpose, as a full disk might.
    platform::AtomicFile::setFailureHook([](platform::AtomicFile::Stage s, const std::string&) {
        return s == platform::AtomicFile::Stage::Write;
    });
    PlistValue after = PlistValue::dict();
    after.set("FontSizeKey", PlistValue::integer(24));
    const bool written = Plist::writeFile(path, after);
    // The hook is not tied to an object of this test, so it is cleared before any check and cannot
    // disturb later writes.
    platform::AtomicFile::setFailureHook(nullptr);
    EXPECT_FALSE(written);

    PlistValue read;
    ASSERT_TRUE(Plist::readFile(path, read));
    // 18 and not 24: the failed write left the earlier contents whole.
    EXPECT_EQ(read.find("FontSizeKey")->toInt(), 18);
}

} // namespace
