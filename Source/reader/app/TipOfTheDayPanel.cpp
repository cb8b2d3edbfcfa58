/*
 * Runs a modal dialog that steps through a closed ring of tips. The caller sends initialize before
 * running it, which takes the tip number and the check box from the user's preferences. Next and
 * Previous change just the number in memory and redraw the text; OK alone writes both values back,
 * so closing the dialog another way leaves the preferences as they were.
 */
#include "reader/app/TipOfTheDayPanel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "foundation/users/CurrentPrefs.h"
#include "foundation/base/ObjUtils.h"
#include "platform/StringTables.h"

using platform::StringTables;

TipOfTheDayPanel::TipOfTheDayPanel(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(StringTables::text("Display", "TipTitle"));
    setModal(true);

    mTextView = new QTextBrowser(this);
    mTextView->setReadOnly(true);
    mTextView->setMinimumSize(380, 140);
    mShowTipRadio = new QCheckBox(StringTables::text("Display", "TipShowAtStartup"), this);
    auto* previous = new QPushButton(StringTables::text("Display", "TipPrevious"), this);
    // In a dialog a push button is auto-default, so with the focus on it Return would press it
    // instead of OK.
    previous->setAutoDefault(false);
    auto* next = new QPushButton(StringTables::text("Display", "TipNext"), this);
    next->setAutoDefault(false);
    auto* ok = new QPushButton(StringTables::text("Error", "OK"), this);
    ok->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mShowTipRadio);
    buttons->addStretch(1);
    buttons->addWidget(previous);
    buttons->addWidget(next);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mTextView, 1);
    layout->addLayout(buttons);

    connect(previous, &QPushButton::clicked, this, &TipOfTheDayPanel::PreviousButton);
    connect(next, &QPushButton::clicked, this, &TipOfTheDayPanel::NextButton);
    connect(ok, &QPushButton::clicked, this, &TipOfTheDayPanel::OKButton);
}

QString TipOfTheDayPanel::tipText(int n)
{
    // Pads the number to two digits, so 3 looks up "tip03".
    return StringTables::text(QStringLiteral("Tips"), QStringLiteral("tip%1").arg(n, 2, 10, QLatin1Char('0')));
}

void TipOfTheDayPanel::initialize(const QRect& area)
{
    mTextView->setFont(ObjUtils::fontWithNameSize(QStringLiteral("Helvetica"), 12));
    const int64_t stored = CurrentPrefs::instance().intValue("TipNumber");
    // A number out of range would never come back into it by stepping.
    m_currentTip = stored >= 0 && stored < kTipCount ? static_cast<int>(stored) : 0;
    showTip();
    mShowTipRadio->setChecked(CurrentPrefs::instance().boolValue("TipStartup"));

    // The size must be settled before the frame is measured, or the centring would use the old
    // one. An area 1000 wide and a frame 400 wide give an offset of 300.
    adjustSize();
    const QRect frame = frameGeometry();
    move(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2);
    raise();
    activateWindow();
}

void TipOfTheDayPanel::showTip() { mTextView->setPlainText(tipText(m_currentTip)); }

void TipOfTheDayPanel::NextButton()
{
    m_currentTip = (m_currentTip + 1) % kTipCount;
    showTip();
}

void TipOfTheDayPanel::PreviousButton()
{
    // Adding kTipCount first keeps the remainder from going negative: from tip 0, 26 % 27 gives
    // 26, where -1 % 27 would give -1.
    m_currentTip = (m_currentTip + kTipCount - 1) % kTipCount;
    showTip();
}

void TipOfTheDayPanel::OKButton()
{
    // Stores the tip after the one on show, so the next opening moves on; leaving at tip 26 stores
    // 0.
    m_currentTip = (m_currentTip + 1) % kTipCount;
    CurrentPrefs::instance().setBOOLValueForKey(mShowTipRadio->isChecked(), "TipStartup");
    CurrentPrefs::instance().setIntValueForKey(m_currentTip, "TipNumber");
    accept();
}
