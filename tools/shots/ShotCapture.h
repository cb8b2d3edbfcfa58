#pragma once
// What the picture harnesses share: waiting on the event loop, and taking a
// panel as the X screen shows it.
#include <QEventLoop>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdio>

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

} // namespace shots
