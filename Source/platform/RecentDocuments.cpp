/*
 * Records a document's use by loading the whole XBEL file into a DOM, touching one bookmark and
 * writing the whole document back. noteDocument takes the file from listPath, then walks down from
 * bookmark to metadata to application, finding each element or making it. What it does not look
 * for is carried along in the DOM, which is how other programs' entries survive. The path given to
 * setListPath is one global for the process and holds for every later call.
 */
#include "platform/RecentDocuments.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QUrl>

#include "platform/AtomicFile.h"

#include <utility>

namespace platform {

namespace {

// Empty stands for the desktop's own list; listPath looks at this on each call, so a change takes
// effect at once.
QString g_listPath;

const char* const kEmptyList =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xbel version=\"1.0\"\n"
    "      xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
    "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\"\n"
    "></xbel>\n";

// The first child element of that name, made when there is none.
QDomElement child(QDomDocument& doc, QDomElement& parent, const QString& name)
{
    QDomElement found = parent.firstChildElement(name);
    if (found.isNull())
        found = parent.appendChild(doc.createElement(name)).toElement();
    // A QDomElement is a handle to a shared node, so what a caller sets on the returned copy lands
    // in the document.
    return found;
}

// The freedesktop metadata of a bookmark, where the applications are kept.
QDomElement metadata(QDomDocument& doc, QDomElement& bookmark)
{
    static const QString kOwner = QStringLiteral("http://freedesktop.org");
    QDomElement info = child(doc, bookmark, QStringLiteral("info"));
    // An info element may hold several metadata blocks, one per owner, so taking the first by
    // name, as child() does, could pick another owner's.
    for (QDomElement m = info.firstChildElement(QStringLiteral("metadata")); !m.isNull();
         m = m.nextSiblingElement(QStringLiteral("metadata")))
        if (m.attribute(QStringLiteral("owner")) == kOwner)
            return m;
    QDomElement m = info.appendChild(doc.createElement(QStringLiteral("metadata"))).toElement();
    m.setAttribute(QStringLiteral("owner"), kOwner);
    return m;
}

} // namespace

QString RecentDocuments::listPath()
{
    if (!g_listPath.isEmpty())
        return g_listPath;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("recently-used.xbel"));
}

void RecentDocuments::setListPath(const QString& path) { g_listPath = path; }

bool RecentDocuments::noteDocument(const QString& path, const QDateTime& now)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return false;
    const QString href = QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded);
    const QString stamp = now.toUTC().toString(Qt::ISODateWithMs);
    const QString list = listPath();

    QDomDocument doc;
    std::string bytes;
    if (QFileInfo::exists(list)) {
        // A list that cannot be read as one is another program's to mend.
        if (!AtomicFile::read(list.toStdString(), bytes) || !doc.setContent(QByteArray::fromStdString(bytes)) ||
            doc.documentElement().tagName() != QStringLiteral("xbel"))
            return false;
    } else {
        doc.setContent(QByteArray(kEmptyList));
    }
    QDomElement root = doc.documentElement();
    // The prefixes the entries use, should another program have left them out.
    static const std::pair<const char*, const char*> kNamespaces[] = {
        {"xmlns:bookmark", "http://www.freedesktop.org/standards/desktop-bookmarks"},
        {"xmlns:mime", "http://www.freedesktop.org/standards/shared-mime-info"},
    };
    // The document is parsed without namespace processing, so these declarations are ordinary
    // attributes and tags such as "mime:mime-type" are matched as plain text, prefix included.
    for (const auto& [attribute, uri] : kNamespaces)
        if (!root.hasAttribute(QLatin1String(attribute)))
            root.setAttribute(QLatin1String(attribute), QLatin1String(uri));

    QDomElement bookmark;
    for (QDomElement b = root.firstChildElement(QStringLiteral("bookmark")); !b.isNull();
         b = b.nextSiblingElement(QStringLiteral("bookmark")))
        if (b.attribute(QStringLiteral("href")) == href) {
            bookmark = b;
            break;
        }
    if (bookmark.isNull()) {
        bookmark = root.appendChild(doc.createElement(QStringLiteral("bookmark"))).toElement();
        bookmark.setAttribute(QStringLiteral("href"), href);
        // Set only here, so it keeps the time of the first use while the two stamps below move on.
        bookmark.setAttribute(QStringLiteral("added"), stamp);
    }
    bookmark.setAttribute(QStringLiteral("modified"), stamp);
    bookmark.setAttribute(QStringLiteral("visited"), stamp);

    QDomElement meta = metadata(doc, bookmark);
    QDomElement mime = child(doc, meta, QStringLiteral("mime:mime-type"));
    // A type already noted, perhaps by another program, is kept; the lookup runs only for an entry
    // without one.
    if (!mime.hasAttribute(QStringLiteral("type")))
        mime.setAttribute(QStringLiteral("type"), QMimeDatabase().mimeTypeForFile(file).name());
    QDomElement apps = child(doc, meta, QStringLiteral("bookmark:applications"));
    QDomElement app;
    // Each program has its own application element, told apart by name, so only this program's
    // time and count change.
    for (QDomElement a = apps.firstChildElement(QStringLiteral("bookmark:application")); !a.isNull();
         a = a.nextSiblingElement(QStringLiteral("bookmark:application")))
        if (a.attribute(QStringLiteral("name")) == QLatin1String(kApplication)) {
            app = a;
            break;
        }
    if (app.isNull()) {
        app = apps.appendChild(doc.createElement(QStringLiteral("bookmark:application"))).toElement();
        app.setAttribute(QStringLiteral("name"), QLatin1String(kApplication));
        app.setAttribute(QStringLiteral("exec"), QStringLiteral("'quickleaf %u'"));
    }
    app.setAttribute(QStringLiteral("modified"), stamp);
    // A missing or unreadable count converts to 0, so a first use writes 1 and a count of 4
    // becomes 5.
    app.setAttribute(QStringLiteral("count"), app.attribute(QStringLiteral("count")).toInt() + 1);

    QDir().mkpath(QFileInfo(list).absolutePath());
    const QByteArray out = doc.toByteArray(2);
    // The view points into out, which therefore has to live until the write returns.
    return AtomicFile::write(list.toStdString(), std::string_view(out.constData(), static_cast<size_t>(out.size())),
                             0600);
}

} // namespace platform
