#pragma once
#include <QLineEdit>

// A field that shows a figure: read only, right aligned, as wide as `widest`
// needs, and selectable with the mouse (so a value can be copied) without
// taking the keyboard from the panel's buttons.
QLineEdit* readOutField(QWidget* parent, const QString& widest);
