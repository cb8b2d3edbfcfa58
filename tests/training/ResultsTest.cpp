// The results report, its view filter and the graphs' point lists, on the
// results file tests/data/training/Testres3m.db of the user "Ann":
//   0 self-paced  Set A / Level 01 Story  250 wpm  80 %
//   1 forced      Set A / Level 01 Story  400 wpm  70 %
//   2 self-paced  Set A / Level 02 Story  310 wpm  cancelled
//   3 self-paced  Set A / Level 02 Story  300 wpm   7 %
//   4 forced      Set B / Level 02 Story  500 wpm  cancelled
//   5 self-paced  Set B / Rivers           90 wpm 100 %
//   6 forced      Set A / Level 01 Story  450 wpm  60 %
//   7 self-paced  Set A / Café Story      260 wpm  90 %

#include "training/results/ResultsGraph.h"
#include "training/results/ResultsReport.h"
#include "training/results/ViewFilterRules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "../foundation/UserStoreTest.h"
#include "foundation/stores/FilterOptions.h"
#include "foundation/stores/ScoresList.h"
#include "foundation/users/GlobalOptions.h"

namespace {

class ResultsTest : public UserStoreTest {
protected:
    void SetUp() override
    {
        setenv("TZ", "UTC", 1);
        tzset();
        UserStoreTest::SetUp();
        GlobalOptions::instance().resetForTesting();
        FilterOptions::instance().resetForTesting();
        std::filesystem::copy_file(testsupport::sourceDir() + "/tests/data/training/Testres3m.db",
                                   LeafAdmin::instance().userFolderPath("Ann") + ScoresList::kFileName);
        FilterOptions::instance().userChanged();
    }
    void TearDown() override
    {
        FilterOptions::instance().resetForTesting();
        GlobalOptions::instance().resetForTesting();
        UserStoreTest::TearDown();
    }

    void setView(int32_t viewOption, const std::function<void(BrsRec&, FilterRec&)>& change = {})
    {
        BrsRec brs; // no screens
        FilterRec filter;
        filter.viewOption = viewOption;
        if (change)
            change(brs, filter);
        ASSERT_TRUE(FilterOptions::instance().saveViewSelfPacedValues(&brs));
        ASSERT_TRUE(FilterOptions::instance().saveViewFilterValues(&filter));
    }
    FilteredScoresList list(int type) const
    {
        FilteredScoresList l;
        l.initWithFilterTypeAndUserName(type, "Ann");
        return l;
    }
    // "speed story" of each line of the report.
    std::vector<std::string> reported()
    {
        std::vector<std::string> out;
        const std::string text = ResultsReport::text(list(FilteredScoresList::kReportType));
        for (std::string_view line : ResultsReport::lines(text)) {
            const std::string l(line);
            const size_t speed = l.find(" = ") + 3;
            out.push_back(l.substr(speed, l.find(';') - speed) + " " + l.substr(l.rfind("Story Name = ") + 13));
        }
        return out;
    }
};

using Lines = std::vector<std::string>;

TEST_F(ResultsTest, ReportLinesAsWritten)
{
    setView(1);
    const FilteredScoresList all = list(FilteredScoresList::kReportType);
    ASSERT_EQ(all.count(), 8);
    EXPECT_EQ(ResultsReport::line(*all.getScoreAtIndex(0)),
              "Words/Min = 250; Comprehension Score =  80%; Date = 05/10/2024; Time = 02:13; Read Mode = "
              "Self-Paced (Non-Flashing); Story Set = Set A; Story Name = Level 01 Story\r");
    EXPECT_EQ(ResultsReport::line(*all.getScoreAtIndex(1)),
              "Words/Min = 400; Comprehension Score =  70%; Date = 05/10/2024; Time = 03:13; Read Mode = "
              "Paced Flashing (Option Set => # Standard Options) (Option => Center 1 Word); Story Set = Set A; "
              "Story Name = Level 01 Story\r");
    // A cancelled test, a score of one digit and one of three.
    EXPECT_NE(ResultsReport::line(*all.getScoreAtIndex(2)).find("Comprehension Score = ---%;"), std::string::npos);
    EXPECT_NE(ResultsReport::line(*all.getScoreAtIndex(3)).find("Comprehension Score =   7%;"), std::string::npos);
    EXPECT_NE(ResultsReport::line(*all.getScoreAtIndex(5)).find("Comprehension Score = 100%;"), std::string::npos);
    // Names stay Mac Roman: é is 0x8E.
    EXPECT_NE(ResultsReport::line(*all.getScoreAtIndex(7)).find("Caf\x8E Story\r"), std::string::npos);

    EXPECT_EQ(ResultsReport::brsText(0), "Undetermined");
    EXPECT_EQ(ResultsReport::brsText(275), "275 Words/Minute");
    EXPECT_EQ(ResultsReport::groupLine("Ann", 275), "User:  Ann, BRS = 275\r");
    EXPECT_EQ(ResultsReport::groupLine("Bob", 0), "User:  Bob, BRS = Undetermined\r\r");
}

// The report with each view option of the view filter.
TEST_F(ResultsTest, ReportFollowsTheViewFilter)
{
    struct Case {
        const char* what;
        int32_t viewOption;
        std::function<void(BrsRec&, FilterRec&)> change;
        Lines lines;
    };
    const Case cases[] = {
        {"all results", 1, {},
         {"250 Level 01 Story", "400 Level 01 Story", "310 Level 02 Story", "300 Level 02 Story",
          "500 Level 02 Story", "90 Rivers", "450 Level 01 Story", "260 Caf\x8E Story"}},
        {"self-paced", 2, {},
         {"250 Level 01 Story", "310 Level 02 Story", "300 Level 02 Story", "90 Rivers", "260 Caf\x8E Story"}},
        {"self-paced, first takes, no cancelled, at least 100 wpm", 2,
         [](BrsRec& b, FilterRec&) {
             b.bExcludeRepeatCancelled = 1;
             b.bExcludeLowSpeed = 1;
             b.lowSpeed = 100;
         },
         {"250 Level 01 Story", "260 Caf\x8E Story"}},
        {"self-paced, at least 50 percent", 2,
         [](BrsRec& b, FilterRec&) {
             b.bRequirePercent = 1;
             b.requiredPercent = 50;
         },
         // A cancelled test (-1) is no percent below 50: the view leaves it in.
         {"250 Level 01 Story", "310 Level 02 Story", "90 Rivers", "260 Caf\x8E Story"}},
        {"self-paced, names with \"Level\"", 2,
         [](BrsRec&, FilterRec& f) {
             f.bUsePartialNameSP = 1;
             std::strcpy(f.partialNameSP, "Level");
         },
         {"250 Level 01 Story", "310 Level 02 Story", "300 Level 02 Story"}},
        {"forced speed", 3, {}, {"400 Level 01 Story", "500 Level 02 Story", "450 Level 01 Story"}},
        {"forced speed, first takes", 3, [](BrsRec&, FilterRec& f) { f.excludeRepeatedCanceledFS = 1; },
         {"400 Level 01 Story", "500 Level 02 Story"}},
        {"forced speed, names with \"01\"", 3,
         [](BrsRec&, FilterRec& f) {
             f.bUsePartialNameFS = 1;
             std::strcpy(f.partialNameFS, "01");
         },
         {"400 Level 01 Story", "450 Level 01 Story"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setView(c.viewOption, c.change);
        EXPECT_EQ(reported(), c.lines);
    }

    // Always matching the administrator's filter (the filter panel then
    // stores the self-paced row): self-paced results by the administrator's
    // screens, whatever the user's own say.
    BrsRec admin;
    admin.bExcludeRepeatCancelled = 1;
    admin.bRequirePercent = 1;
    admin.requiredPercent = 50;
    ASSERT_TRUE(GlobalOptions::instance().saveBRSValues(&admin));
    setView(2, [](BrsRec& b, FilterRec& f) {
        f.alwaysMatchBRS = 1;
        b.bExcludeLowSpeed = 1;
        b.lowSpeed = 1000;
    });
    EXPECT_EQ(reported(), (Lines{"250 Level 01 Story", "90 Rivers", "260 Caf\x8E Story"}));
}

// The graphs' points for the fixture: completed tests only, in list order.
TEST_F(ResultsTest, GraphPointsOfTheFixture)
{
    setView(1);
    const FilteredScoresList graphList = list(FilteredScoresList::kGraphType);
    const std::vector<const ScoreRec*> results = ResultsGraph::plotted(graphList);
    ASSERT_EQ(results.size(), 6u); // the two cancelled tests are left out
    const ResultsGraph::Scale scale = ResultsGraph::scale(results);
    EXPECT_EQ(scale.low, 0);
    EXPECT_EQ(scale.mid, 225);
    EXPECT_EQ(scale.high, 450);

    const QRectF bounds(0, 0, 700, 200); // step 100
    const ResultsGraph::Plot speed = ResultsGraph::speedPlot(results, bounds, scale.high);
    const double speeds[] = {250, 400, 300, 90, 450, 260};
    ASSERT_EQ(speed.line.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(speed.line[i].x(), 100.0 * double(i + 1));
        EXPECT_DOUBLE_EQ(speed.line[i].y(), 200 - (speeds[i] * 200 / 450 - 1));
        EXPECT_EQ(speed.ticks[i], QLineF(100.0 * double(i + 1), 200, 100.0 * double(i + 1), 194));
    }
    const ResultsGraph::Plot comprehension = ResultsGraph::comprehensionPlot(results, bounds);
    const double percents[] = {80, 70, 7, 100, 60, 90};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(comprehension.line[i].y(), 200 - (percents[i] * 2 - 1));

    // Forced-speed results keep their cancelled test in the report but not on the graphs.
    setView(3);
    EXPECT_EQ(list(FilteredScoresList::kReportType).count(), 3);
    EXPECT_EQ(ResultsGraph::plotted(list(FilteredScoresList::kGraphType)).size(), 2u);
}

// The rules of the pixels, for the cases that matter.
TEST(ResultsGraph, PixelRules)
{
    ScoreRec a, b, c;
    a.speed = 200;
    b.speed = 300;
    c.speed = 250;
    a.percent = b.percent = c.percent = 50;
    const std::vector<const ScoreRec*> three{&a, &b, &c};
    const QRectF bounds(0, 0, 400, 100);
    const ResultsGraph::Plot p = ResultsGraph::speedPlot(three, bounds, ResultsGraph::scale(three).high);
    ASSERT_EQ(p.line.size(), 3u);
    EXPECT_EQ(p.line[0].x(), 100);
    EXPECT_EQ(p.line[1].x(), 200);
    EXPECT_EQ(p.line[2].x(), 300);
    EXPECT_EQ(p.line[1].y(), 1); // the top, less one point
    // 50 percent lies at half the height, less one point.
    EXPECT_EQ(ResultsGraph::comprehensionPlot(three, bounds).line[0].y(), 100 - (50 - 1));

    // A lone result is a short level stroke ending at its point.
    const std::vector<const ScoreRec*> one{&b};
    const ResultsGraph::Plot lone = ResultsGraph::speedPlot(one, bounds, 300);
    ASSERT_EQ(lone.line.size(), 2u);
    EXPECT_EQ(lone.line[0], QPointF(198, 1));
    EXPECT_EQ(lone.line[1], QPointF(200, 1));

    // Every speed 0: nothing to divide by; the points lie where 0 goes.
    a.speed = b.speed = c.speed = 0;
    const ResultsGraph::Plot zero = ResultsGraph::speedPlot(three, bounds, ResultsGraph::scale(three).high);
    for (const QPointF& pt : zero.line)
        EXPECT_EQ(pt.y(), 101);
    EXPECT_TRUE(ResultsGraph::speedPlot({}, bounds, 0).line.empty());
}

TEST(ViewFilterRules, ClampsAndMapping)
{
    struct Case {
        int64_t low, high, percent;
        int64_t wantLow, wantHigh, wantPercent;
    };
    const Case cases[] = {
        {0, 20001, 5, 1, 20000, 10},
        {250, 900, 150, 250, 900, 100},
        {-3, 1, 10, 1, 1, 10},
    };
    for (const Case& c : cases) {
        ViewFilterState s;
        s.low = c.low;
        s.high = c.high;
        s.percent = c.percent;
        ViewFilterRules::validate(s);
        EXPECT_EQ(s.low, c.wantLow);
        EXPECT_EQ(s.high, c.wantHigh);
        EXPECT_EQ(s.percent, c.wantPercent);
    }
    // Rows 0, 1, 2 are viewOption 1, 2, 3; no row selected is stored as 3.
    EXPECT_EQ(ViewFilterRules::viewOptionForRow(0), 1);
    EXPECT_EQ(ViewFilterRules::viewOptionForRow(1), 2);
    EXPECT_EQ(ViewFilterRules::viewOptionForRow(2), 3);
    EXPECT_EQ(ViewFilterRules::viewOptionForRow(-1), 3);
    EXPECT_EQ(ViewFilterRules::rowForViewOption(0), -1);

    // The records round-trip through the controls; reserved words stay.
    BrsRec brs;
    FilterRec filter;
    brs.bExcludeLowSpeed = 1;
    brs.lowSpeed = 120;
    brs.reserved[3] = 77;
    filter.viewOption = 2;
    filter.bUsePartialNameFS = 1;
    std::strcpy(filter.partialNameFS, "Level 0\x8E");
    ViewFilterState s = ViewFilterRules::fromRecords(brs, filter);
    EXPECT_EQ(s.row, 1);
    s.partialNameSP = std::string(300, 'x'); // more than a record holds
    BrsRec brsOut = brs;
    FilterRec filterOut = filter;
    ViewFilterRules::toRecords(s, brsOut, filterOut);
    EXPECT_EQ(brsOut.lowSpeed, 120u);
    EXPECT_EQ(brsOut.reserved[3], 77u);
    EXPECT_EQ(filterOut.viewOption, 2);
    EXPECT_STREQ(filterOut.partialNameFS, "Level 0\x8E");
    EXPECT_EQ(std::strlen(filterOut.partialNameSP), ViewFilterRules::kMostNameBytes);
}

} // namespace
