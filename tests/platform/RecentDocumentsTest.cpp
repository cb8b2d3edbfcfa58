/*
 * Notes documents in a list of recently used files and checks what ends up on disk. The list path
 * is state shared by the whole RecentDocuments class, so the fixture points it into a temporary
 * folder before a test notes anything. The tests pass fixed times to noteDocument and then read
 * and parse the stored file afresh, so they judge the written XML and not anything held in memory.
 * They cover a first and a repeated use, a list shared with another program, and documents or
 * lists that must be refused.
 */
#include "platform/RecentDocuments.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include "platform/AtomicFile.h"

using platform::RecentDocuments;

namespace {

class RecentDocumentsTest : public ::testing::Test {
protected:
    // The folder is made but the list is not, so a test begins with no list at all unless it
    // writes one itself.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        list = dir.filePath("share/recently-used.xbel");
        ASSERT_TRUE(QDir().mkpath(dir.filePath("share")));
        RecentDocuments::setListPath(list);
    }
    // Moves the shared path off the list just tested. The new name still lies in the temporary
    // folder, which goes when dir is destroyed.
    void TearDown() override { RecentDocuments::setListPath(dir.filePath("unused.xbel")); }

    // The file has to exist, since noteDocument refuses a path with nothing behind it.
    QString document(const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("words");
        return path;
    }
    std::string stored() const
    {
        std::string out;
        platform::AtomicFile::read(list.toStdString(), out);
        return out;
    }
    // Parsed without namespace processing, so prefixed elements are found by their literal tag
    // names, such as "bookmark:application".
    QDomDocument parsed() const
    {
        QDomDocument doc;
        EXPECT_TRUE(doc.setContent(QByteArray::fromStdString(stored())));
        return doc;
    }
    // The bookmark of that document in the list; null when there is none.
    QDomElement bookmark(const QString& path) const
    {
        // The list names documents by percent-encoded file URL, so the path must be encoded the
        // same way before comparing: a blank becomes %20.
        const QString href = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
        const QDomDocument doc = parsed();
        for (QDomElement b = doc.documentElement().firstChildElement("bookmark"); !b.isNull();
             b = b.nextSiblingElement("bookmark"))
            if (b.attribute("href") == href)
                return b;
        return {};
    }
    // Quickleaf's own application entry within a bookmark. A missing level gives a null element,
    // and looking for a child of a null element gives null again, so an incomplete branch needs no
    // checks on the way down.
    static QDomElement ours(const QDomElement& bookmark)
    {
        const QDomElement apps =
            bookmark.firstChildElement("info").firstChildElement("metadata").firstChildElement("bookmark:applications");
        for (QDomElement a = apps.firstChildElement("bookmark:application"); !a.isNull();
             a = a.nextSiblingElement("bookmark:application"))
            if (a.attribute("name") == "Quickleaf")
                return a;
        return {};
    }

    QTemporaryDir dir;
    QString list;
    // Both times are in UTC, so the expected stamps do not depend on the time zone of the machine.
    // The second has 250 ms, which must come out as "01.250Z".
    const QDateTime first = QDateTime(QDate(2024, 3, 7), QTime(9, 30, 0), Qt::UTC);
    const QDateTime later = QDateTime(QDate(2024, 3, 8), QTime(18, 5, 1, 250), Qt::UTC);
};

TEST_F(RecentDocumentsTest, AFirstUseAddsTheDocumentAndALaterOneCountsIt)
{
    const QString path = document("My Notes caf\u00E9.txt");
    ASSERT_TRUE(RecentDocuments::noteDocument(path, first));
    QDomElement b = bookmark(path);
    ASSERT_FALSE(b.isNull()) << stored();
    EXPECT_TRUE(b.attribute("href").startsWith("file:///"));
    EXPECT_TRUE(b.attribute("href").contains("My%20Notes%20caf%C3%A9.txt"));
    EXPECT_EQ(b.attribute("added"), "2024-03-07T09:30:00.000Z");
    EXPECT_EQ(b.attribute("visited"), "2024-03-07T09:30:00.000Z");
    const QDomElement mime = b.firstChildElement("info").firstChildElement("metadata").firstChildElement("mime:mime-type");
    EXPECT_EQ(mime.attribute("type"), "text/plain");
    EXPECT_EQ(ours(b).attribute("count"), "1");
    // The single quotes belong to the stored value.
    EXPECT_EQ(ours(b).attribute("exec"), "'quickleaf %u'");
    EXPECT_EQ(parsed().documentElement().attribute("xmlns:bookmark"),
              "http://www.freedesktop.org/standards/desktop-bookmarks");

    ASSERT_TRUE(RecentDocuments::noteDocument(path, later));
    // The element in hand comes from the earlier parse and would still show the old values, so it
    // is looked up again.
    b = bookmark(path);
    EXPECT_EQ(b.attribute("added"), "2024-03-07T09:30:00.000Z");
    EXPECT_EQ(b.attribute("modified"), "2024-03-08T18:05:01.250Z");
    EXPECT_EQ(ours(b).attribute("count"), "2");
    // One bookmark after two notes: the second use updated the entry instead of adding another.
    EXPECT_EQ(parsed().documentElement().elementsByTagName("bookmark").size(), 1);
}

TEST_F(RecentDocumentsTest, OtherProgramsEntriesAreKept)
{
    const QString shared = document("shared.pdf");
    const QString href = QUrl::fromLocalFile(shared).toString(QUrl::FullyEncoded);
    // One entry for a file this test never notes, and one for the very document it does. The
    // stamps have no milliseconds, so a value left alone can be told from one that noteDocument
    // wrote.
    const std::string theirs =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<xbel version=\"1.0\" xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\" "
        "xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <bookmark href=\"file:///home/someone/photo.png\" added=\"2023-01-01T00:00:00Z\" "
        "modified=\"2023-01-01T00:00:00Z\" visited=\"2023-01-01T00:00:00Z\">\n"
        "    <info><metadata owner=\"http://freedesktop.org\"><mime:mime-type type=\"image/png\"/>"
        "<bookmark:applications><bookmark:application name=\"Viewer\" exec=\"&apos;viewer %u&apos;\" "
        "modified=\"2023-01-01T00:00:00Z\" count=\"4\"/></bookmark:applications></metadata></info>\n"
        "  </bookmark>\n"
        "  <bookmark href=\"" + href.toStdString() + "\" added=\"2023-02-02T00:00:00Z\" "
        "modified=\"2023-02-02T00:00:00Z\" visited=\"2023-02-02T00:00:00Z\">\n"
        "    <info><metadata owner=\"http://freedesktop.org\"><mime:mime-type type=\"application/pdf\"/>"
        "<bookmark:applications><bookmark:application name=\"Viewer\" exec=\"&apos;viewer %u&apos;\" "
        "modified=\"2023-02-02T00:00:00Z\" count=\"1\"/></bookmark:applications></metadata></info>\n"
        "  </bookmark>\n"
        "</xbel>\n";
    ASSERT_TRUE(platform::AtomicFile::write(list.toStdString(), theirs));
    ASSERT_TRUE(RecentDocuments::noteDocument(shared, first));

    // The lookup compares URLs and nothing else, so this file need not exist.
    const QDomElement photo = bookmark("/home/someone/photo.png");
    ASSERT_FALSE(photo.isNull());
    EXPECT_EQ(photo.attribute("modified"), "2023-01-01T00:00:00Z");
    const QDomElement b = bookmark(shared);
    EXPECT_EQ(b.attribute("added"), "2023-02-02T00:00:00Z");
    EXPECT_EQ(b.attribute("visited"), "2024-03-07T09:30:00.000Z");
    const QDomNodeList apps = b.elementsByTagName("bookmark:application");
    // Viewer's entry stays first with its own count. Ours is added after it and starts at 1, not
    // at Viewer's count plus one.
    ASSERT_EQ(apps.size(), 2);
    EXPECT_EQ(apps.at(0).toElement().attribute("name"), "Viewer");
    EXPECT_EQ(apps.at(0).toElement().attribute("count"), "1");
    EXPECT_EQ(ours(b).attribute("count"), "1");
}

TEST_F(RecentDocumentsTest, AMissingDocumentOrAListThatIsNoneChangesNothing)
{
    EXPECT_FALSE(RecentDocuments::noteDocument(dir.filePath("missing.txt"), first));
    EXPECT_FALSE(RecentDocuments::noteDocument(dir.path(), first)) << "a folder";
    // A refusal must not leave an empty list behind either.
    EXPECT_FALSE(QFile::exists(list));
    ASSERT_TRUE(QDir(dir.filePath("share")).removeRecursively()); // made when the first note is
    EXPECT_TRUE(RecentDocuments::noteDocument(document("made.txt"), first));

    // The first text is not well-formed XML; the second is, but has the wrong root element. Either
    // way the file must stay byte for byte as it was.
    for (const std::string& broken : {std::string("<xbel><bookmark href="), std::string("<html></html>")}) {
        ASSERT_TRUE(platform::AtomicFile::write(list.toStdString(), broken));
        // The document itself exists, so the refusal can come from the list alone.
        EXPECT_FALSE(RecentDocuments::noteDocument(document("a.txt"), first));
        EXPECT_EQ(stored(), broken);
    }
}

} // namespace
