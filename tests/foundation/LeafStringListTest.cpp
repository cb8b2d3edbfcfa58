/*
 * Checks a list that keeps entries in insertion order, takes QString or Mac Roman bytes, and
 * compares without regard to case. In the first test each step works on the list the previous one
 * left.
 */
#include "foundation/base/LeafStringList.h"

#include <gtest/gtest.h>

namespace {

TEST(LeafStringList, OrderDuplicatesAndCaseFreeLookups)
{
    LeafStringList list;
    EXPECT_EQ(list.count(), 0);
    list.addString("Bob");
    // Bytes 8E and 83 are é and É in Mac Roman, so case folding has to reach beyond ASCII.
    list.addCString("caf\x8E");
    list.addString("bob");
    EXPECT_EQ(list.stringList(), (QStringList{"Bob", QStringLiteral("caf\u00E9"), "bob"}));
    EXPECT_EQ(list.indexOfEqualString("BOB"), 0);
    EXPECT_TRUE(list.isDuplicateCString("CAF\x83"));
    EXPECT_TRUE(list.isDuplicate(QStringLiteral("Caf\u00C9")));
    EXPECT_FALSE(list.isDuplicate("Bo"));
    EXPECT_EQ(list.indexOfEqualString("nobody"), -1);

    list.replaceCStringAtIndex("Ann", 0);
    // Index 9 is past the end and must change nothing, like -1 below.
    list.replaceCStringAtIndex("Out", 9);
    list.deleteStringAtIndex(2);
    list.deleteStringAtIndex(-1);
    EXPECT_EQ(list.stringList(), (QStringList{"Ann", QStringLiteral("caf\u00E9")}));
    EXPECT_EQ(list.getStringAtIndex(5), QString());
}

TEST(LeafStringList, CStringCopiesOnlyWhenItFits)
{
    LeafStringList list;
    list.addString(QStringLiteral("caf\u00E9"));
    list.addString(QStringLiteral("\u4E2D")); // no Mac Roman form
    char buf[5];
    std::memset(buf, 'x', sizeof buf);
    // Four characters plus the terminator need exactly 5 bytes.
    ASSERT_TRUE(list.getCStringAtIndexWithSize(buf, 0, 5));
    EXPECT_STREQ(buf, "caf\x8E");
    std::memset(buf, 'x', sizeof buf);
    EXPECT_FALSE(list.getCStringAtIndexWithSize(buf, 0, 4));
    EXPECT_EQ(std::string(buf, 4), std::string(4, '\0'));
    EXPECT_FALSE(list.getCStringAtIndexWithSize(buf, 1, 5));
    EXPECT_EQ(buf[0], '\0');
    EXPECT_FALSE(list.getCStringAtIndexWithSize(buf, 2, 5));
}

} // namespace
