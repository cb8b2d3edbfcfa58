/*
 * Checks its input, then returns what QDesktopServices answers.
 */
#include "platform/Desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace platform {

bool Desktop::openDocument(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return false;
    // A file URL needs an absolute path.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

bool Desktop::openUrl(const QString& url)
{
    const QUrl u(url, QUrl::StrictMode);
    // An address without a scheme, such as "example.com", parses as relative and is refused.
    if (!u.isValid() || u.isRelative())
        return false;
    return QDesktopServices::openUrl(u);
}

} // namespace platform
