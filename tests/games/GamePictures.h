#pragma once
// How the game panels are checked and photographed as a person sees them:
// every control inside its window and clear of the others, every label whole.
// The pictures are left in the build's test-output folder; run on a real
// display (QT_QPA_PLATFORM=xcb under Xvfb) they are the README's.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <string>
#include <vector>

#include "TestSupport.h"

namespace gamepictures {

// Each visible child of the window lies inside it, and the labels and
// buttons have room for their text; siblings in one layout do not overlap.
inline void expectLaidOut(QWidget& window)
{
    const QRect inside = window.rect();
    const auto children = window.findChildren<QWidget*>();
    std::vector<QWidget*> shown;
    for (QWidget* w : children) {
        if (!w->isVisibleTo(&window) || w->isWindow())
            continue;
        const QRect r(w->mapTo(&window, QPoint(0, 0)), w->size());
        EXPECT_TRUE(inside.contains(r)) << w->metaObject()->className() << " " << w->objectName().toStdString();
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text())) << b->text().toStdString();
        }
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->wordWrap() && !l->text().isEmpty()) {
            EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text())) << l->text().toStdString();
        }
        if (qobject_cast<QPushButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w))
            shown.push_back(w);
    }
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const QRect a(shown[i]->mapTo(&window, QPoint(0, 0)), shown[i]->size());
            const QRect b(shown[j]->mapTo(&window, QPoint(0, 0)), shown[j]->size());
            EXPECT_FALSE(a.intersects(b)) << shown[i]->metaObject()->className() << " / "
                                          << shown[j]->metaObject()->className();
        }
}

// What the screen shows of the window (its own picture where the
// platform grabs no screen).
inline void save(QWidget& window, const std::string& name)
{
    QApplication::processEvents();
    QPixmap shot;
    if (QScreen* screen = window.screen(); screen && QGuiApplication::platformName() == "xcb")
        shot = screen->grabWindow(window.winId());
    if (shot.isNull())
        shot = window.grab();
    EXPECT_TRUE(shot.save(QString::fromStdString(testsupport::outputDir() + name)));
}

} // namespace gamepictures
