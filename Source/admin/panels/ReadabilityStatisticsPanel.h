#pragma once
#include <QDialog>
#include <cstdint>
#include <memory>

class FryReadabilityGraphPanel;
class QLineEdit;
class QPushButton;
class TextStats;

// The readability statistics of a text from an editor: counts, averages and
// the scores, with the Fry graph a button away. The caller sends
// initializeSize with the text, runs the panel modally and frees the text.
class ReadabilityStatisticsPanel : public QDialog {
    Q_OBJECT
public:
    explicit ReadabilityStatisticsPanel(QWidget* parent = nullptr);
    ~ReadabilityStatisticsPanel() override;

    // Mac Roman text of size bytes: analyses it and fills the fields.
    void initializeSize(const char* text, int32_t size);
    void OKButton();
    // Shows the kept Fry values on the graph panel, modally.
    void FryGraphButton();

    const TextStats* textStats() const { return m_pTextStats.get(); }

    QLineEdit* mWordCountText;
    QLineEdit* mCharacterCountText;
    QLineEdit* mSentenceCountText;
    QLineEdit* mAveCharactersPerWordText;
    QLineEdit* mAveWordsPerSentenceText;
    QLineEdit* mSpacheGradeLevelText;
    QLineEdit* mDaleChallGradeLevelText;
    QLineEdit* mFleschReadingEasyText;
    QLineEdit* mFleschDifficultyText;
    QLineEdit* mFleschKincaidGradeLevelText;
    QPushButton* mFryGraphButton;
    QPushButton* mOKButton;
    FryReadabilityGraphPanel* mFryReadabilityGraphPanel;

    double m_dSyallPer100Words = 0;
    double m_dSentPer100Words = 0;
    int16_t m_nXPoint = 0;
    int16_t m_nYPoint = 0;

private:
    std::unique_ptr<TextStats> m_pTextStats;
};
