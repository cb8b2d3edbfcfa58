#include "platform/MediaModule.h"

#include <gtest/gtest.h>

#include "platform/PdfText.h"
#include "platform/SpeechSynth.h"
#include "TestSupport.h"

namespace {

// The media libraries come from their module, which programs of the build
// find where the build put it; a missing module would otherwise only show as
// PDF files that do not open and a mute synthesizer.
TEST(MediaModule, LoadsAndServesPdfTextAndTheSynthesizer)
{
    const platform::media::Api* api = platform::media::api();
    ASSERT_NE(api, nullptr);
    EXPECT_EQ(api, platform::media::api()); // loaded once
    const platform::PdfText pdf(testsupport::sourceDir() + "/tests/data/leaffile/text.pdf");
    EXPECT_TRUE(pdf.isOpen());
    EXPECT_GT(pdf.pageCount(), 0);
    EXPECT_FALSE(platform::PdfText(testsupport::sourceResources() + "example.txt").isOpen());
    EXPECT_NE(platform::makeEspeakBackend(), nullptr);
}

} // namespace
