#pragma once
// What the picture harnesses share: waiting on the event loop, and taking a
// panel as the X screen shows it.
#include <QEventLoop>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <filesystem>
#include <string>

#include "foundation/users/CurrentPrefs.h"
#include "foundation/users/LeafAdmin.h"
#include "platform/AppPaths.h"
#include "platform/StringTables.h"

namespace shots {

inline void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The panel as the screen shows it, with a margin of the desktop around it.
inline bool capture(QWidget& panel, const QString& path)
{
    panel.show();
    panel.raise();
    panel.activateWindow();
    waitMs(600); // mapped and painted
    const QRect frame = panel.frameGeometry().adjusted(-8, -8, 8, 8);
    const QPixmap shot = panel.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    panel.hide();
    const bool ok = shot.save(path);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

// The scratch data folder in dir, with the source tree's strings and, when
// asked, a copy of the shipped content, logged on as Admin. Its path, ending
// in "/", or empty when it cannot be made.
inline std::string adminDataFolder(const QTemporaryDir& dir, bool shippedContent)
{
    const std::string source = QL_SOURCE_DIR;
    const std::string data = QDir(dir.path()).canonicalPath().toStdString() + "/";
    if (shippedContent)
        std::filesystem::copy(source + "/data", data, std::filesystem::copy_options::recursive);
    platform::AppPaths::setDataDir(data);
    platform::AppPaths::setResourcesDir(source + "/resources/");
    platform::StringTables::reload();
    LeafAdmin& admin = LeafAdmin::instance();
    if (!admin.createUsersDirectory() || !admin.setTheUser("Admin")) {
        std::fprintf(stderr, "the data folder cannot be made\n");
        return {};
    }
    CurrentPrefs::instance().loadPrefsFileForUser("Admin");
    return data;
}

} // namespace shots
