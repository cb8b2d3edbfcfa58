/*
 * Shows the readability figures of one text in a modal dialog. The constructor lays out empty
 * fields and makes the graph panel; initializeSize then analyses the text, fills the fields and
 * keeps the Fry values in members. The graph button only passes those kept values on, so until
 * initializeSize has run it hands over zeros.
 */
#include "admin/panels/ReadabilityStatisticsPanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/panels/FryReadabilityGraphPanel.h"
#include "admin/panels/ReadOutField.h"
#include "admin/readability/ReadabilityRules.h"
#include "admin/readability/TextStats.h"
#include "platform/MacRoman.h"
#include "platform/StringTables.h"

namespace {

QString display(const char* key)
{
    return platform::StringTables::text(QStringLiteral("Display"), QString::fromLatin1(key));
}

// Gives one digit after a point whatever the locale: 8 becomes "8.0" and 12.34 becomes "12.3".
QString oneDecimal(double v) { return QString::asprintf("%.1f", v); }

} // namespace

ReadabilityStatisticsPanel::ReadabilityStatisticsPanel(QWidget* parent) : QDialog(parent)
{
    setModal(true);
    setWindowTitle(display("ReadabilityTitle"));

    // Every field is measured from the same sample, a difficulty label, so numbers and words share
    // one column width.
    const auto field = [this] { return readOutField(this, QStringLiteral("Fairly Difficult")); };
    mWordCountText = field();
    mCharacterCountText = field();
    mSentenceCountText = field();
    mAveCharactersPerWordText = field();
    mAveWordsPerSentenceText = field();
    mSpacheGradeLevelText = field();
    mDaleChallGradeLevelText = field();
    mFleschReadingEasyText = field();
    mFleschDifficultyText = field();
    mFleschKincaidGradeLevelText = field();

    // One grid, so every field lines up under the headings.
    auto* grid = new QGridLayout;
    grid->setColumnMinimumWidth(0, 12);
    grid->setHorizontalSpacing(8);
    int row = 0;
    // Each heading but the first takes a spacer row before its own. The first sits in row 0 and
    // its three lines in rows 1 to 3; the second then puts the spacer in row 4 and its label in
    // row 5.
    const auto heading = [&](const char* key) {
        auto* label = new QLabel(display(key), this);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        if (row > 0)
            grid->setRowMinimumHeight(row++, 6);
        grid->addWidget(label, row++, 0, 1, 3);
    };
    // Column 0 stays empty beside a line and serves as the indent under the heading. The row moves
    // on only after the field is placed, so label and field share it.
    const auto line = [&](const char* key, QLineEdit* f) {
        auto* label = new QLabel(display(key), this);
        label->setBuddy(f);
        grid->addWidget(label, row, 1, Qt::AlignRight);
        grid->addWidget(f, row++, 2);
    };
    heading("ReadabilityCounts");
    line("ReadabilityWords", mWordCountText);
    line("ReadabilityCharacters", mCharacterCountText);
    line("ReadabilitySentences", mSentenceCountText);
    heading("ReadabilityAverages");
    line("ReadabilityCharactersPerWord", mAveCharactersPerWordText);
    line("ReadabilityWordsPerSentence", mAveWordsPerSentenceText);
    heading("ReadabilityScores");
    line("ReadabilitySpache", mSpacheGradeLevelText);
    line("ReadabilityDaleChall", mDaleChallGradeLevelText);
    line("ReadabilityFlesch", mFleschReadingEasyText);
    line("ReadabilityFleschDifficulty", mFleschDifficultyText);
    line("ReadabilityFleschKincaid", mFleschKincaidGradeLevelText);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);

    mFryGraphButton = new QPushButton(display("ReadabilityFryGraph"), this);
    // Keeps Return with the OK button, even when this button has the focus.
    mFryGraphButton->setAutoDefault(false);
    mOKButton = new QPushButton(platform::StringTables::text(QStringLiteral("Error"), QStringLiteral("OK")), this);
    mOKButton->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mFryGraphButton);
    buttons->addStretch(1);
    buttons->addWidget(mOKButton);
    layout->addSpacing(4);
    layout->addLayout(buttons);
    // Ties the dialog to the size its layout asks for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    mFryReadabilityGraphPanel = new FryReadabilityGraphPanel(this);
    connect(mFryGraphButton, &QPushButton::clicked, this, &ReadabilityStatisticsPanel::FryGraphButton);
    connect(mOKButton, &QPushButton::clicked, this, &ReadabilityStatisticsPanel::OKButton);
}

// Defined here because the header only declares TextStats, and the unique_ptr needs the full type
// to delete it.
ReadabilityStatisticsPanel::~ReadabilityStatisticsPanel() = default;

void ReadabilityStatisticsPanel::initializeSize(const char* text, int32_t size)
{
    // Replaces the statistics of an earlier text, so a pointer taken from textStats before this
    // call is no longer valid.
    m_pTextStats = std::make_unique<TextStats>(text, size);
    const TextStats& s = *m_pTextStats;

    mWordCountText->setText(QString::number(s.wordCount()));
    mCharacterCountText->setText(QString::number(s.characterCount()));
    mSentenceCountText->setText(QString::number(s.sentenceCount()));
    mAveCharactersPerWordText->setText(oneDecimal(s.charactersPerWord()));
    mAveWordsPerSentenceText->setText(oneDecimal(s.wordsPerSentence()));
    mSpacheGradeLevelText->setText(oneDecimal(s.spacheGrade()));
    mFleschReadingEasyText->setText(oneDecimal(s.fleschReadingEase()));
    mFleschKincaidGradeLevelText->setText(oneDecimal(s.fleschKincaidGrade()));
    // The description is written into this buffer, which must have room for the longest one and
    // its terminator.
    char label[32];
    s.fleschDescription(label);
    mFleschDifficultyText->setText(platform::MacRoman::toQString(label));

    // This score is a range with a low and a high grade, which are turned into one text, unlike
    // the single numbers above.
    int16_t low = 0;
    int16_t high = 0;
    s.daleChallGrade(&low, &high);
    mDaleChallGradeLevelText->setText(QString::fromStdString(readability::daleChallGradeText(low, high)));

    // Kept in members because the graph may be opened later, or several times, without analysing
    // the text again.
    s.fryGraphPoint(&m_dSyallPer100Words, &m_dSentPer100Words, &m_nXPoint, &m_nYPoint);
}

void ReadabilityStatisticsPanel::OKButton() { accept(); }

void ReadabilityStatisticsPanel::FryGraphButton()
{
    mFryReadabilityGraphPanel->initializeSyllablesSentencesAndPoint(
        m_dSyallPer100Words, m_dSentPer100Words, QPointF(static_cast<float>(m_nXPoint), static_cast<float>(m_nYPoint)));
    mFryReadabilityGraphPanel->exec();
    mFryReadabilityGraphPanel->hide();
}
