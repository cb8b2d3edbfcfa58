#pragma once
#include <QWidget>

#include "foundation/stores/UnpackTests.h"

class QLabel;
class QProgressBar;

// The small window the unpacker shows: its title and a line saying what it
// does, a progress bar and the name of the file being written, centred on
// the screen.
class UnpackProgressWindow : public QWidget, public UnpackProgressView {
public:
    explicit UnpackProgressWindow(QWidget* parent = nullptr);

    void showAndRaise() override;
    void setProgressRange(int minimum, int maximum) override;
    void setProgressValue(int value) override;
    void setTitle(const QString& title) override;
    void hideWindow() override { hide(); }

    QProgressBar* progressBar() const { return m_pProgress; }
    QLabel* titleLabel() const { return m_pTitle; }
    QLabel* headingLabel() const { return m_pHeading; }
    QLabel* lineLabel() const { return m_pLine; }

private:
    QLabel* m_pHeading;
    QLabel* m_pLine;
    QProgressBar* m_pProgress;
    QLabel* m_pTitle;
};
