#pragma once
#include <QWidget>

#include "foundation/options/OptionsRec.h"

// Paints a vertical grey gradient behind the window's controls, darker while
// its window is the active one.
class GradientView : public QWidget {
    Q_OBJECT
public:
    static constexpr float kActiveShade = 0.6f;
    static constexpr float kInactiveShade = 0.75f;

    explicit GradientView(QWidget* parent = nullptr);
    ~GradientView() override;

    void setTransparent(bool transparent);
    bool isTransparent() const { return m_transparent; }
    // The dark end's grey level for the window's present state.
    float currentShade() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_transparent = false;
};

// Fills itself with one fixed dark slate colour.
class BackgroundView : public QWidget {
    Q_OBJECT
public:
    explicit BackgroundView(QWidget* parent = nullptr);
    const ColorRec& color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ColorRec m_color{5632, 5632, 6144, 65535};
};
