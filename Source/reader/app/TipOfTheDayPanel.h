#pragma once
#include <QDialog>

class QCheckBox;
class QTextBrowser;

// Shows one reading tip of the "Tips" table at a time, with next and previous
// buttons and the show-at-start-up check box. The caller sends initialize
// and runs it (exec); OK stores the tip to show next and the check box.
class TipOfTheDayPanel : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTipCount = 27; // "tip00" to "tip26"

    explicit TipOfTheDayPanel(QWidget* parent = nullptr);

    // Centres the panel in area and shows the tip "TipNumber" holds.
    void initialize(const QRect& area);
    void OKButton();
    void NextButton();
    void PreviousButton();

    int currentTip() const { return m_currentTip; }
    // The text of tip n (0-26).
    static QString tipText(int n);

    QTextBrowser* mTextView;
    QCheckBox* mShowTipRadio;

private:
    void showTip();

    int m_currentTip = 0;
};
