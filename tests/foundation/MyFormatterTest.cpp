/*
 * Checks validators that accept ASCII digits up to a settable count, first by direct calls and
 * then through a QLineEdit fed with key presses.
 */
#include "foundation/base/MyFormatter.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(MyFormatter, DigitsOnlyUpToTheLimit)
{
    ThreeDigitFormatter f;
    struct Case {
        QString text;
        bool ok;
    } cases[] = {{"", true}, {"7", true}, {"123", true}, {"1234", false}, {"12a", false},
                 {"-1", false}, {"+1", false}, {" 1", false}, {QStringLiteral("\u0661"), false}};
    // Empty text has to be Acceptable, or a field could not be cleared. The last case is an Arabic
    // digit one, which a general Unicode digit test would let through.
    for (const auto& c : cases) {
        QString t = c.text;
        int pos = 0;
        EXPECT_EQ(f.validate(t, pos), c.ok ? QValidator::Acceptable : QValidator::Invalid) << c.text.toStdString();
    }
    EXPECT_EQ(TwoDigitFormatter().maxDigits(), 2);
    EXPECT_EQ(FourDigitFormatter().maxDigits(), 4);
    EXPECT_EQ(FiveDigitFormatter().maxDigits(), 5);
    EXPECT_EQ(SixDigitFormatter().maxDigits(), 6);
    f.setMaxDigits(5);
    EXPECT_TRUE(f.isPartialStringValid("12345"));
}

TEST(MyFormatter, FieldRefusesAFourthDigitAndKeepsItsText)
{
    QLineEdit edit;
    ThreeDigitFormatter f;
    edit.setValidator(&f);
    QTest::keyClicks(&edit, "12");
    QTest::keyClicks(&edit, "x");
    // The 3 completes "123"; the 4 is then refused.
    QTest::keyClicks(&edit, "34");
    EXPECT_EQ(edit.text(), "123");
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "");
}

} // namespace
