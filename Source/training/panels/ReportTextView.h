#pragma once
#include <QAbstractScrollArea>
#include <QFont>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

// A report of many lines (Mac Roman, each ended by a carriage return), shown
// unwrapped in one font: it scrolls by lines down and sideways to its widest
// line. Only the lines in sight are drawn, so years of results show at once.
// Ctrl+C and the context menu copy the whole report.
class ReportTextView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ReportTextView(QWidget* parent = nullptr);

    void setReportFont(const QFont& font);
    const QFont& reportFont() const { return m_font; }
    // Shows the report from its top; returns its widest line as measured.
    double setReport(std::string macRomanText);
    void clear() { setReport({}); }
    int lineCount() const { return static_cast<int>(m_lines.size()); }
    // The report as text, lines ended by "\n".
    QString toPlainText() const;
    QString lineText(int index) const;
    double widestLine() const { return m_widest; }
    int firstVisibleLine() const;
    void copyAll() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void updateScrollBars();
    int lineHeight() const;

    QFont m_font;
    std::string m_text;
    std::vector<std::string_view> m_lines;
    double m_widest = 0;
};
