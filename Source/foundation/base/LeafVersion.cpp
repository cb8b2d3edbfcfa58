/*
 * Gives the display name and reads the logo from disk anew on each call; a QPixmap needs the
 * QGuiApplication to exist first.
 */
#include "foundation/base/LeafVersion.h"

#include "platform/AppPaths.h"
#include "platform/PngImage.h"

#include <QFileInfo>

QString LeafVersion::leafVersionString() { return QStringLiteral("Quickleaf"); }

QPixmap LeafVersion::logo()
{
    const QString path = QString::fromStdString(platform::AppPaths::resourcesDir()) + "qls4_logo.png";
    if (!QFileInfo::exists(path))
        return {};
    // Shown on the logon panel: read the quick way.
    return QPixmap::fromImage(platform::readPngImage(path.toStdString()));
}
