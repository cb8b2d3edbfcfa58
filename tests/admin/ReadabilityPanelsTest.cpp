// The statistics panel's fields, the graph panel it opens, and the Fry graph
// drawn so that a plotted point lands where its values lie on the chart.

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cmath>

#include "ReadabilityFixture.h"
#include "admin/panels/FryGraphChart.h"
#include "admin/panels/FryReadabilityGraphPanel.h"
#include "admin/panels/ReadabilityStatisticsPanel.h"
#include "admin/readability/ReadabilityRules.h"
#include "admin/readability/TextStats.h"

namespace {

// The size is passed along with the bytes, so an empty string reaches the panel as a text of
// length 0.
void fill(ReadabilityStatisticsPanel& panel, const std::string& text)
{
    panel.initializeSize(text.c_str(), static_cast<int32_t>(text.size()));
}

// The members are filled by position in fields() and in the expected braces. All are QString, so a
// swapped pair would still compile; keep the three in the same order.
struct Fields {
    QString words, characters, sentences, perWord, perSentence, spache, daleChall, flesch, difficulty, kincaid;
};

Fields fields(const ReadabilityStatisticsPanel& p)
{
    return {p.mWordCountText->text(),           p.mCharacterCountText->text(),      p.mSentenceCountText->text(),
            p.mAveCharactersPerWordText->text(), p.mAveWordsPerSentenceText->text(), p.mSpacheGradeLevelText->text(),
            p.mDaleChallGradeLevelText->text(),  p.mFleschReadingEasyText->text(),   p.mFleschDifficultyText->text(),
            p.mFleschKincaidGradeLevelText->text()};
}

// Comparing field by field makes a failure name the score that is off. The first argument is what
// the panel shows.
void expectFields(const Fields& f, const Fields& e)
{
    EXPECT_EQ(f.words, e.words);
    EXPECT_EQ(f.characters, e.characters);
    EXPECT_EQ(f.sentences, e.sentences);
    EXPECT_EQ(f.perWord, e.perWord);
    EXPECT_EQ(f.perSentence, e.perSentence);
    EXPECT_EQ(f.spache, e.spache);
    EXPECT_EQ(f.daleChall, e.daleChall);
    EXPECT_EQ(f.flesch, e.flesch);
    EXPECT_EQ(f.difficulty, e.difficulty);
    EXPECT_EQ(f.kincaid, e.kincaid);
}

bool reddish(QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; }

// The area is clipped to the image, so no pixel outside it is read, and an area wholly outside
// counts 0.
int redPixels(const QImage& image, const QRect& area)
{
    int n = 0;
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right()); ++x)
            n += reddish(image.pixel(x, y));
    return n;
}

// Grabbing draws the view without its being shown on screen, and the fixed format gives the pixel
// test plain red, green and blue values.
QImage render(FryGraphView& view) { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); }

} // namespace

TEST_F(ReadabilityTest, StatisticsPanelShowsCountsAndScores)
{
    useWordLists({"CAT"}, {"CAT"});
    ReadabilityStatisticsPanel panel;
    // 100 words, 130 syllables, 5 sentences; TABLE is unfamiliar.
    const std::string text = oneHundredWords();
    fill(panel, text);
    // The 365 characters are 5 * (14 * 3 + 6 * 5) = 360 letters and 5 full stops. Spache adds
    // 0.082 just once although TABLE occurs 30 times, so a repeated unfamiliar word counts once.
    // Dale-Chall counts all 30: 64 - 0.95 * 30 - 0.69 * 20 = 21.7, which falls in 11-12. Flesch is
    // 206.835 - 1.015 * 20 - 84.6 * 1.3 = 76.555.
    expectFields(fields(panel), {"100", "365", "5", "3.6", "20.0", QString::asprintf("%.1f", 0.121 * 20 + 0.082 + 0.659),
                                 "11-12", "76.6", "Fairly Easy", "7.6"});
    EXPECT_DOUBLE_EQ(panel.m_dSyallPer100Words, 130.0);
    EXPECT_DOUBLE_EQ(panel.m_dSentPer100Words, 5.0);
    // The column is 48 + (130 - 108) * 4.5 = 147.
    EXPECT_EQ(panel.m_nXPoint, 147);
    EXPECT_EQ(panel.m_nYPoint, 184);

    // The next text replaces the analysis.
    fill(panel, "");
    // An empty text gives zeros and N/A, with no division by its zero words or sentences and
    // nothing left over from the text before.
    expectFields(fields(panel), {"0", "0", "0", "0.0", "0.0", "0.0", "0", "0.0", "N/A", "0.0"});
    EXPECT_EQ(panel.textStats()->wordCount(), 0);
}

TEST_F(ReadabilityTest, StatisticsPanelDaleChallRanges)
{
    useWordLists({"CAT"}, {"CAT"});
    ReadabilityStatisticsPanel panel;
    // The cloze score is 64 - 0.95 * percent unfamiliar - 0.69 * words per sentence. In the second
    // case a colon ends no sentence, so there are 10 words in one sentence and 10 percent
    // unfamiliar: 64 - 9.5 - 6.9 = 47.6. In the third, 3 of 20 words in two sentences give 64 -
    // 14.25 - 6.9 = 42.85.
    struct Case {
        std::string text;
        QString shown;
    } cases[] = {
        {"cat cat cat cat cat.", "1"},                          // cloze 60.55
        {"cat cat cat: cat cat cat cat cat cat dog.", "4"},     // 47.6
        {"cat cat cat cat cat cat cat dog dog dog. cat cat cat cat cat cat cat cat cat cat.", "5-6"}, // 42.85
        {"dog elk fox gnu.", "16+"},
        {"dog elk fox", "0"},                                   // no sentence end
    };
    for (const Case& c : cases) {
        fill(panel, c.text);
        EXPECT_EQ(panel.mDaleChallGradeLevelText->text(), c.shown) << c.text;
    }
}

TEST_F(ReadabilityTest, StatisticsPanelWithoutWordFileShowsZeros)
{
    useNoWordFile();
    ReadabilityStatisticsPanel panel;
    fill(panel, "The cat sat on the mat.");
    // The missing file is reported once, and the panel then shows the same zeros as for an empty
    // text, though this one has words.
    EXPECT_EQ(alerts.shown.size(), 1u);
    expectFields(fields(panel), {"0", "0", "0", "0.0", "0.0", "0.0", "0", "0.0", "N/A", "0.0"});
}

TEST_F(ReadabilityTest, FryGraphButtonShowsTheKeptPoint)
{
    useWordLists({"CAT"}, {"CAT"});
    ReadabilityStatisticsPanel panel;
    fill(panel, oneHundredWords());
    FryReadabilityGraphPanel* graph = panel.mFryReadabilityGraphPanel;
    bool shown = false;
    // The checks are queued before the click, because the click returns only after the graph panel
    // has closed. The shown flag proves that they ran.
    QTimer::singleShot(0, graph, [&] {
        shown = graph->isVisible();
        EXPECT_EQ(graph->mSyllables->text(), "130.0");
        EXPECT_EQ(graph->mSentences->text(), "5.0");
        // The statistics panel counts its row up from the chart's bottom edge, while the view's y
        // grows downwards, hence the subtraction from the height.
        EXPECT_EQ(graph->mGraphView->m_Pt, QPointF(147, frychart::kHeight - 184));
        EXPECT_TRUE(graph->mGraphView->pointInRange());
        graph->mOKButton->click();
    });
    panel.mFryGraphButton->click();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(graph->isVisible());
}

TEST_F(ReadabilityTest, FryGraphDrawsThePointOrSaysItIsOutOfRange)
{
    FryGraphView view;
    // The range includes its ends: 108 and 182 syllables and 2.0 and 25.0 sentences are plotted,
    // while 107.9 and 1.99 are already outside.
    struct Case {
        double syllables, sentences;
        bool inRange;
    } cases[] = {
        {130, 5, true},   {108, 2.0, true},  {182, 25.0, true}, {150, 10, true},
        {190, 5, false},  {107.9, 5, false}, {130, 30, false},  {130, 1.99, false},
    };
    // This box around the centre is where the red out-of-range message is looked for; none of the
    // markers plotted in range reaches it.
    const QRect middle(frychart::kWidth / 2 - 60, frychart::kHeight / 2 - 12, 120, 24);
    for (const Case& c : cases) {
        const QPointF point(readability::fryColumn(c.syllables), readability::fryRow(c.sentences));
        view.updateDisplaySyllablesSentencesAndPoint(c.syllables, c.sentences, point);
        EXPECT_EQ(view.pointInRange(), c.inRange) << c.syllables << " " << c.sentences;
        const QImage image = render(view);
        const QRect marker = view.markerRect().toAlignedRect();
        // The square's lower left corner is the plotted column and row.
        EXPECT_EQ(marker.left(), point.x());
        // The bottom is taken from the floating-point rectangle, since QRect::bottom() is one less
        // than top plus height.
        EXPECT_EQ(view.markerRect().bottom(), point.y());
        if (c.inRange) {
            // Two pixels are taken off each side so that the marker's border does not decide the
            // count.
            EXPECT_GT(redPixels(image, marker.adjusted(2, 2, -2, -2)), 12) << c.syllables << " " << c.sentences;
            EXPECT_EQ(redPixels(image, middle), 0);
        } else {
            EXPECT_GT(redPixels(image, middle), 200) << c.syllables << " " << c.sentences;
        }
    }
    // Nothing of the chart itself is red.
    view.updateDisplaySyllablesSentencesAndPoint(120, 3, QPointF(-100, 900));
    const QImage chart = render(view);
    EXPECT_EQ(redPixels(chart, chart.rect()), 0);
}

TEST_F(ReadabilityTest, FryChartAgreesWithThePlottingPixels)
{
    // Across: the marker's centre at the value, 4.5 pixels a syllable.
    for (double v = 108; v <= 182; v += 2)
        EXPECT_DOUBLE_EQ(frychart::chartX(v) - frychart::kMarker / 2, readability::fryColumn(v)) << v;
    // Up: every sentence count the plotting table gives a row lies within a
    // few pixels of the chart's own height for it, and the chart climbs steadily.
    double last = 1e9;
    for (double z = 2.0; z <= 25.0; z += 0.01) {
        const double y = frychart::chartY(z);
        // y grows downwards, so a chart that climbs with the sentences has a falling y. The start
        // value of 1e9 lets the first step pass.
        EXPECT_LT(y, last) << z;
        // The table's row is the marker's lower edge, so half a marker is taken off to reach its
        // centre. The tolerance is needed because the table moves in steps while the chart's
        // height is continuous.
        EXPECT_NEAR(y, readability::fryRow(z) - frychart::kMarker / 2, 4.6) << z;
        last = y;
    }

    // Each grade's number lies between its two lines, inside the graph and
    // outside the corners without a grade.
    const QRectF plot(frychart::chartPoint(108, 25), frychart::chartPoint(182, 2.0));
    // The sign of this cross product tells the side. With y growing downwards, for a line from (0,
    // 10) to (10, 0) the point (10, 10) at its lower right gives 10 * 0 - (-10) * 10 = 100, so
    // positive means to the right.
    const auto side = [](const QLineF& l, QPointF p) {
        return (l.p2().x() - l.p1().x()) * (p.y() - l.p1().y()) - (l.p2().y() - l.p1().y()) * (p.x() - l.p1().x());
    };
    const std::vector<QLineF>& lines = frychart::gradeLines();
    // Sixteen lines part seventeen grades: grade g lies between lines[g - 2] and lines[g - 1], and
    // grades 1 and 17 have a line on one side only.
    ASSERT_EQ(lines.size(), 16u);
    for (int g = 1; g <= 17; ++g) {
        const QPointF c = frychart::gradeLabelCentre(g);
        EXPECT_TRUE(plot.contains(c)) << g;
        EXPECT_FALSE(frychart::upperInvalidArea().containsPoint(c, Qt::OddEvenFill)) << g;
        EXPECT_FALSE(frychart::lowerInvalidArea().containsPoint(c, Qt::OddEvenFill)) << g;
        // Lines run from the lower left up to the right: a higher grade lies to their right.
        if (g > 1) {
            EXPECT_GT(side(lines[g - 2], c), 0) << g;
        }
        if (g < 17) {
            EXPECT_LT(side(lines[g - 1], c), 0) << g;
        }
    }
}
