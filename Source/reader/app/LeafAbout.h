#pragma once
#include <QWidget>

class QLabel;

// The About window: the product's logo, display name and version line. It
// is an ordinary window, never run modally.
class LeafAbout : public QWidget {
    Q_OBJECT
public:
    explicit LeafAbout(QWidget* parent = nullptr);

    // Fills the window (so spelled).
    void initalize();
    // The About command: while the window is visible it does nothing (NO);
    // else it fills the window, centres it on the screen and brings it to the
    // front.
    bool showAbout();

    QLabel* mVersionStr;
    QLabel* mLogoView;
    QLabel* mNameStr;

protected:
    // Escape closes the window.
    void keyPressEvent(QKeyEvent* event) override;
};
