/*
 * Builds a small fixed-size window with heading, explanation, progress bar and a label for the
 * current item, and forwards the unpacker's updates to these widgets. The texts come from the
 * "Display" string table.
 */
#include "foundation/windows/UnpackProgressWindow.h"

#include "platform/StringTables.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

// Each widget is a child of the window, so Qt deletes them with it. The lower label stays empty
// until setTitle is called.
UnpackProgressWindow::UnpackProgressWindow(QWidget* parent)
    : QWidget(parent, Qt::Dialog)
    , m_pProgress(new QProgressBar(this))
    , m_pTitle(new QLabel(this))
{
    const QString title = platform::StringTables::text(QStringLiteral("Display"), QStringLiteral("UnpackProgressTitle"));
    setWindowTitle(title);
    // Shown at the very first start, before anything else: it says what it is
    // and what it does, as no window around it does.
    m_pHeading = new QLabel(title, this);
    QFont bold = m_pHeading->font();
    bold.setBold(true);
    m_pHeading->setFont(bold);
    m_pLine = new QLabel(platform::StringTables::text(QStringLiteral("Display"), QStringLiteral("UnpackProgressLine")), this);
    m_pLine->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pHeading);
    layout->addWidget(m_pLine);
    layout->addWidget(m_pProgress);
    layout->addWidget(m_pTitle);
    m_pProgress->setTextVisible(false);
    // Fixing the size here lets showAndRaise centre the window before it is first shown.
    setFixedSize(420, 140);
}

void UnpackProgressWindow::showAndRaise()
{
    // Without a screen the window is shown unmoved. On an available area of 1920 x 1080 at the
    // origin, the 420 x 140 frame lands at (750, 470).
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
    raise();
}

void UnpackProgressWindow::setProgressRange(int minimum, int maximum) { m_pProgress->setRange(minimum, maximum); }

void UnpackProgressWindow::setProgressValue(int value) { m_pProgress->setValue(value); }

void UnpackProgressWindow::setTitle(const QString& title) { m_pTitle->setText(title); }
