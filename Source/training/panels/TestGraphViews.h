#pragma once
#include <QWidget>
#include <memory>
#include <vector>

#include "training/results/ResultsGraph.h"

class FilteredScoresList;
struct ScoreRec;

// A results graph: black, a red tick at the bottom for each result, and a
// yellow line through the results' values, one point per result from left
// to right (ResultsGraph says where).
class TestGraphView : public QWidget {
    Q_OBJECT
public:
    explicit TestGraphView(QWidget* parent = nullptr);
    // Keeps the list while it draws it, and redraws.
    void setList(std::shared_ptr<const FilteredScoresList> list);
    const std::vector<const ScoreRec*>& results() const { return m_results; }
    // The plot for the view's bounds.
    virtual ResultsGraph::Plot plot() const = 0;

protected:
    void paintEvent(QPaintEvent* event) override;

    std::shared_ptr<const FilteredScoresList> m_pList;
    std::vector<const ScoreRec*> m_results;
};

// Reading speed, against the highest speed shown.
class TestSpeedView : public TestGraphView {
    Q_OBJECT
public:
    using TestGraphView::TestGraphView;
    void setHighSpeed(int32_t speed) { m_highSpeed = speed; }
    int32_t highSpeed() const { return m_highSpeed; }
    ResultsGraph::Plot plot() const override;

private:
    int32_t m_highSpeed = 0;
};

// Comprehension, against 100 percent.
class TestComprehensionView : public TestGraphView {
    Q_OBJECT
public:
    using TestGraphView::TestGraphView;
    ResultsGraph::Plot plot() const override;
};
