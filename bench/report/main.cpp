// The results report and both results graphs for a user with 10,000 results,
// in milliseconds, each as a user waits for it: the results file read and
// filtered, then the report's text built, measured and shown in its panel,
// or a graph's points worked out and painted. Offscreen; each figure is the
// median of several runs (the first, with cold caches, is printed apart).
//
//   bench_report [results]     (default: 10000)

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "foundation/stores/FilterOptions.h"
#include "foundation/stores/ScoresList.h"
#include "foundation/users/GlobalOptions.h"
#include "foundation/users/LeafAdmin.h"
#include "platform/AppPaths.h"
#include "platform/Plist.h"
#include "training/panels/TestGraphViews.h"
#include "training/panels/TestResultsGraphPanel.h"
#include "training/panels/ViewTestResultsPanel.h"

using platform::PlistValue;

namespace {

constexpr const char* kUser = "Reader";
constexpr int kRuns = 7;

// Years of results: stories of 40 sets, some taken again; every seventh test
// cancelled, every third forced-speed.
void writeResults(int count)
{
    PlistValue scores = PlistValue::array();
    double seconds = 6.0e8;
    for (int i = 0; i < count; ++i) {
        const bool forced = i % 3 == 0;
        PlistValue d = PlistValue::dict();
        d.set("SpeedValue", PlistValue::integer(150 + (i * 37) % 900));
        d.set("PercentComp", PlistValue::integer(i % 7 == 0 ? -1 : 50 + i % 51));
        d.set("Seconds", PlistValue::real(seconds += 3600 * 7 + 0.25));
        d.set("Name", PlistValue::string("Level 0" + std::to_string(i % 9) + " Story " + std::to_string(i % 700)));
        d.set("SetName", PlistValue::string("Set " + std::to_string(i % 40)));
        d.set("PreSetOptionSet", PlistValue::string(forced ? "# Standard Options" : ""));
        d.set("PreSetOption", PlistValue::string(forced ? "Center 3 Words" : ""));
        d.set("NormalMode", PlistValue::boolean(!forced));
        scores.append(std::move(d));
    }
    PlistValue root = PlistValue::dict();
    root.set("Scores", std::move(scores));
    platform::Plist::writeFile(LeafAdmin::instance().userFolderPath(kUser) + ScoresList::kFileName, root);
}

// Every result in the view (the largest report and graphs there are).
void showAll()
{
    FilterRec filter;
    filter.viewOption = 1;
    FilterOptions::instance().saveViewFilterValues(&filter);
}

struct Figure {
    double first = 0;
    double median = 0;
};

Figure time(const std::function<void()>& work)
{
    std::vector<double> ms;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    Figure f{ms.front(), 0};
    std::sort(ms.begin(), ms.end());
    f.median = ms[ms.size() / 2];
    return f;
}

// Paints a widget as the screen would (into an image of its size).
void paint(QWidget* w)
{
    QImage image(w->size(), QImage::Format_RGB32);
    w->render(&image);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;

    QTemporaryDir data;
    platform::AppPaths::setDataDir(QDir(data.path()).canonicalPath().toStdString() + "/");
    LeafAdmin& admin = LeafAdmin::instance();
    admin.createUsersDirectory();
    admin.setTheUser(kUser);
    FilterOptions::instance().userChanged();
    writeResults(count);
    showAll();

    ViewTestResultsPanel report;
    report.resize(760, 460);
    report.show();
    QCoreApplication::processEvents();
    const Figure reportMs = time([&] {
        report.initializeWithUser(kUser);
        paint(&report);
    });
    const int lines = report.reportText().count('\n');

    TestResultsGraphPanel graphs;
    graphs.resize(640, 500);
    graphs.show();
    QCoreApplication::processEvents();
    const Figure speedMs = time([&] {
        graphs.initializeUser(kUser);
        paint(graphs.mTestSpeedView);
    });
    const Figure comprehensionMs = time([&] {
        graphs.initializeUser(kUser);
        paint(graphs.mTestComprehensionView);
    });
    // Of which reading and filtering the file.
    const Figure readingMs = time([] {
        FilteredScoresList list;
        list.initWithFilterTypeAndUserName(FilteredScoresList::kReportType, kUser);
    });
    const size_t points = graphs.mTestSpeedView->results().size();

    std::printf("# %d results, %d report lines, %zu points on each graph; median of %d runs (first run)\n", count,
                lines, points, kRuns);
    std::printf("# reading and filtering the results file alone: %.1f ms (%.1f)\n", readingMs.median,
                readingMs.first);
    std::printf("report results=%d ms=%.1f first_ms=%.1f\n", count, reportMs.median, reportMs.first);
    std::printf("speedgraph results=%d ms=%.1f first_ms=%.1f\n", count, speedMs.median, speedMs.first);
    std::printf("comprehensiongraph results=%d ms=%.1f first_ms=%.1f\n", count, comprehensionMs.median,
                comprehensionMs.first);
    return 0;
}
