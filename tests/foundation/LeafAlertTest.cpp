/*
 * Checks how LeafAlert turns message types, severities and error codes into alert requests. The
 * fixture's `alerts` takes the place of the user: it records each request in `shown` and answers
 * with the scripted button, so a test can compare texts, buttons, icons and results. The last test
 * looks into the "Error" string table for the keys of buttons and messages.
 */
#include "foundation/base/LeafAlert.h"

#include "foundation/base/LeafVersion.h"
#include "platform/StringTables.h"
#include "TestSupport.h"

namespace {

using Icon = platform::AlertRequest::Icon;

class LeafAlertTest : public testsupport::DataFolderTest {};

TEST_F(LeafAlertTest, TypesButtonsAndResults)
{
    // Buttons are numbered from 0 but results from 1, so pressing index 2 gives 3. Type 0 is the
    // exception: its single button gives 0, even for an index of 5 that no button has.
    struct Case {
        int type;
        int pressed; // index of the button the user presses
        int result;
    } cases[] = {
        {0, 0, 0}, {0, 5, 0},
        {1, 0, 1}, {1, 1, 2},
        {2, 0, 1}, {2, 1, 2}, {2, 2, 3},
        {3, 0, 1}, {3, 1, 2}, {3, 2, 3},
    };
    for (const auto& c : cases) {
        alerts.answers = {c.pressed};
        EXPECT_EQ(LeafAlert::questionAndType(QStringLiteral("Sure?"), c.type), c.result)
            << "type " << c.type << " button " << c.pressed;
    }
    // One request for each row, in order, so the indices below follow the table: 0 is a type 0
    // row, 2 is type 1, 4 is type 2 and 7 is type 3.
    ASSERT_EQ(alerts.shown.size(), std::size(cases));
    EXPECT_EQ(alerts.shown[0].buttons, QStringList{"OK"});
    EXPECT_EQ(alerts.shown[2].buttons, (QStringList{"Yes", "No"}));
    EXPECT_EQ(alerts.shown[4].buttons, (QStringList{"Yes", "No", "Cancel"}));
    EXPECT_EQ(alerts.shown[7].buttons, (QStringList{"Replace", "Don't Replace", "Replace All"}));
    // Escape: OK, No, Cancel, Don't Replace.
    EXPECT_EQ(alerts.shown[0].escapeButton, 0);
    EXPECT_EQ(alerts.shown[2].escapeButton, 1);
    EXPECT_EQ(alerts.shown[4].escapeButton, 2);
    EXPECT_EQ(alerts.shown[7].escapeButton, 1);
    EXPECT_EQ(alerts.shown[0].text, "Sure?");
    EXPECT_TRUE(alerts.shown[0].heading.isEmpty());
    EXPECT_EQ(alerts.shown[0].icon, Icon::Information);
}

TEST_F(LeafAlertTest, DefaultButtonAndSeverities)
{
    // No scripted answer: the default (first) button.
    EXPECT_EQ(LeafAlert::questionAndType("Go on?", 1), 1);
    EXPECT_EQ(LeafAlert::messageWithTypeAndSeverity(std::string("caf\x8E"), 0, 0), 0);
    // Severity 0 above gives the warning icon and 2 the critical one; 7 falls back on the icon of
    // a fresh AlertRequest.
    LeafAlert::messageWithTypeAndSeverity("x", 0, 2);
    LeafAlert::messageWithTypeAndSeverity("x", 0, 7);
    ASSERT_EQ(alerts.shown.size(), 4u);
    EXPECT_EQ(alerts.shown[1].text, QStringLiteral("caf\u00E9")); // Mac Roman text decoded
    EXPECT_EQ(alerts.shown[1].icon, Icon::Warning);
    EXPECT_EQ(alerts.shown[2].icon, Icon::Critical);
    EXPECT_EQ(alerts.shown[3].icon, platform::AlertRequest().icon);
}

TEST_F(LeafAlertTest, OSErrTexts)
{
    // The text for -5000 includes the version string, and no unfilled "%s" may be left in it.
    LeafAlert::displayOSErrAlternateErr(-5000, 256);
    ASSERT_EQ(alerts.shown.size(), 1u);
    EXPECT_TRUE(alerts.lastText().contains(LeafVersion::leafVersionString()));
    EXPECT_FALSE(alerts.lastText().contains("%s"));
    EXPECT_EQ(alerts.shown.back().icon, Icon::Warning);
    EXPECT_EQ(alerts.shown.back().buttons, QStringList{"OK"});

    // -43 has no text of its own here, so the second argument decides: the description of error
    // 256.
    LeafAlert::displayOSErrAlternateErr(-43, 256);
    EXPECT_EQ(alerts.lastText(), LeafError::fromCode(256).description);
    EXPECT_EQ(alerts.shown.back().icon, Icon::Information);

    // -61 and -5031 do have their own texts, and the alternate code plays no part.
    LeafAlert::displayOSErrAlternateErr(-61, 256);
    EXPECT_EQ(alerts.lastText(), "Write permission error.");
    LeafAlert::displayOSErrAlternateErr(-5031, 256);
    EXPECT_EQ(alerts.lastText(), "The server volume is Read-Only. Please contact your System Administrator.");

    LeafAlert::displayNSError({7, QStringLiteral("Described")});
    EXPECT_EQ(alerts.lastText(), "Described");
    LeafAlert::displayNSErrorCode(12345);
    EXPECT_TRUE(alerts.lastText().contains("12345"));

    LeafAlert::debugMessage("hidden");
    LeafAlert::debugAlertCodeAndError(1, 2);
    // Four OSErr calls and two NSError calls make six; the debug calls add none.
    EXPECT_EQ(alerts.shown.size(), 6u);
}

TEST_F(LeafAlertTest, ErrorTableHoldsTheKeys)
{
    for (const char* key : {"OK", "Yes", "No", "Cancel", "Replace", "DoNotReplace", "ReplaceAll", "AccessDenied",
                            "Err021", "InvalidExport"})
        EXPECT_TRUE(platform::StringTables::contains("Error", key)) << key;
    EXPECT_EQ(platform::StringTables::text("Error", "AccessDenied").count("%s"), 1);
}

} // namespace
