#include "platform/PngImage.h"

#include <QImage>
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace {

// The quick reader gives the pixels Qt's own reader gives; anything that is
// no PNG gives nothing.
TEST(PngImage, ReadsWhatQtReadsAndNothingElse)
{
    const std::string logo = testsupport::sourceResources() + "qls4_logo.png";
    const QImage quick = platform::readPngImage(logo);
    ASSERT_FALSE(quick.isNull());
    const QImage qt(QString::fromStdString(logo));
    ASSERT_FALSE(qt.isNull());
    EXPECT_EQ(quick.convertToFormat(QImage::Format_ARGB32), qt.convertToFormat(QImage::Format_ARGB32));

    EXPECT_TRUE(platform::readPngImage(testsupport::sourceResources() + "no-such.png").isNull());
    EXPECT_TRUE(platform::readPngImage(testsupport::sourceResources() + "example.txt").isNull());
}

} // namespace
