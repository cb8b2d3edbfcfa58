/*
 * Drives the clipboard and desktop wrappers through Qt's own global services, so a QGuiApplication
 * has to exist. Clipboard checks put data on the system clipboard and read it back through the
 * wrapper. Desktop checks route the file, https and mailto schemes into a Catcher, whose list of
 * URLs shows what got through and what was refused.
 */
#include "platform/Clipboard.h"
#include "platform/Desktop.h"

#include "TestSupport.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

using platform::Clipboard;
using platform::Desktop;

namespace {

TEST(Clipboard, OffersPlainTextOnlyWhenThereIsSome)
{
    QClipboard* cb = QGuiApplication::clipboard();
    cb->setText(QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC and \xE6\xBC\xA2"));
    EXPECT_TRUE(Clipboard::hasText());
    ASSERT_TRUE(Clipboard::text().has_value());
    EXPECT_EQ(*Clipboard::text(), QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC and \xE6\xBC\xA2"));

    // Non-empty clipboard data without a text format has to count as no text. The clipboard takes
    // ownership of the QMimeData, so it is not deleted here.
    auto* image = new QMimeData;
    image->setData("image/png", QByteArray("\x89PNG", 4));
    cb->setMimeData(image);
    EXPECT_FALSE(Clipboard::hasText());
    EXPECT_FALSE(Clipboard::text().has_value());

    cb->clear();
    EXPECT_FALSE(Clipboard::hasText());
    EXPECT_FALSE(Clipboard::text().has_value());
}

// Catches what would go to the desktop, so no application starts.
class Catcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Qt looks this slot up by the name "open" passed to setUrlHandler, so renaming it means
    // changing that string too.
    void open(const QUrl& url) { urls.push_back(url); }
};

class DesktopTest : public testsupport::DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        for (const char* scheme : {"file", "https", "mailto"})
            QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    }
    void TearDown() override
    {
        // The handler table belongs to the process and points at catcher, which dies with the
        // fixture, so the entries must go first.
        for (const char* scheme : {"file", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(scheme);
        DataFolderTest::TearDown();
    }
    Catcher catcher;
};

TEST_F(DesktopTest, OpensAnExistingDocumentByItsFileUrl)
{
    // Read as URL text, the "#" would start a fragment and the local path would end before
    // "1.pdf".
    const std::string name = "Quick Help \xC3\xA9#1.pdf"; // a blank, an accent and a "#"
    writeFile(name, "%PDF-1.4");
    ASSERT_TRUE(Desktop::openDocument(QString::fromStdString(data() + name)));
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_TRUE(catcher.urls[0].isLocalFile());
    EXPECT_EQ(catcher.urls[0].toLocalFile().toStdString(), data() + name);

    EXPECT_FALSE(Desktop::openDocument(QString::fromStdString(data() + "missing.pdf")));
    EXPECT_FALSE(Desktop::openDocument(QString()));
    EXPECT_EQ(catcher.urls.size(), 1);
}

TEST_F(DesktopTest, OpensValidAbsoluteUrlsOnly)
{
    EXPECT_TRUE(Desktop::openUrl("https://example.org/help?page=2"));
    EXPECT_TRUE(Desktop::openUrl("mailto:someone@example.org"));
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls[0].host(), "example.org");
    EXPECT_EQ(catcher.urls[1].scheme(), "mailto");

    // Refused input must not reach the handler either, so the count stays at 2.
    EXPECT_FALSE(Desktop::openUrl(""));
    EXPECT_FALSE(Desktop::openUrl("just/a/relative/path"));
    EXPECT_FALSE(Desktop::openUrl("https://exa mple.org/"));
    EXPECT_EQ(catcher.urls.size(), 2);
}

} // namespace

#include "DesktopTest.moc"
