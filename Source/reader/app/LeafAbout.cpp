/*
 * Builds a small window once and fills it again each time it is shown. showAbout gets the texts
 * and logo through initalize, then sizes, centres and raises the window, while a window already on
 * screen is left as it is.
 */
#include "reader/app/LeafAbout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "foundation/base/LeafVersion.h"
#include "foundation/base/ObjUtils.h"
#include "platform/StringTables.h"

LeafAbout::LeafAbout(QWidget* parent) : QWidget(parent, Qt::Window)
{
    mLogoView = new QLabel(this);
    mLogoView->setAlignment(Qt::AlignCenter);
    mNameStr = new QLabel(this);
    QFont nameFont = mNameStr->font();
    nameFont.setBold(true);
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.8);
    mNameStr->setFont(nameFont);
    mVersionStr = new QLabel(this);

    // Closed with its button or with Escape, as any small window.
    auto* close = new QPushButton(platform::StringTables::text(QStringLiteral("Display"), QStringLiteral("CloseButton")), this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* text = new QVBoxLayout;
    text->addStretch(1);
    text->addWidget(mNameStr);
    text->addWidget(mVersionStr);
    text->addStretch(1);
    text->addWidget(close, 0, Qt::AlignRight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(24, 24, 32, 24);
    layout->addWidget(mLogoView);
    layout->addSpacing(20);
    layout->addLayout(text, 1);
    // The layout holds the window at its size hint, so the user cannot resize it and it follows
    // the length of the texts.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void LeafAbout::initalize()
{
    const QString name = LeafVersion::leafVersionString();
    setWindowTitle(name);
    mNameStr->setText(name);
    // The table's text is a format; only its first "%@" takes the version.
    QString line = platform::StringTables::text(QStringLiteral("Display"), QStringLiteral("VersionString"));
    // With version 1.2, "Version %@" becomes "Version 1.2"; a text without the mark is shown
    // unchanged.
    const qsizetype at = line.indexOf(QStringLiteral("%@"));
    if (at >= 0)
        line.replace(at, 2, ObjUtils::version());
    mVersionStr->setText(line);
    mVersionStr->setFont(ObjUtils::fontWithNameSize(QStringLiteral("Helvetica"), 12));
    mLogoView->setPixmap(LeafVersion::logo());
}

bool LeafAbout::showAbout()
{
    if (isVisible())
        return false;
    initalize();
    // The new texts can change the size, so it is settled before the frame is measured for
    // centring.
    adjustSize();
    const QRect screen = ObjUtils::visibleRect();
    // With no usable screen rectangle the window is not moved, and its place is left to the window
    // system.
    if (!screen.isEmpty()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen.center());
        move(frame.topLeft());
    }
    show();
    raise();
    activateWindow();
    return true;
}

void LeafAbout::keyPressEvent(QKeyEvent* event)
{
    // Escape together with a modifier is not taken here and goes on to QWidget.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
