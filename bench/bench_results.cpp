// Results of one user: logging them, and building each filtered list and the
// base reading speed from 10,000 of them.
//
// What was read of a results file stays in memory while the file on disk is
// unchanged; a log writes the whole file again, in one pass. Each figure is
// taken with the file in memory ("read=0") and, where it says "read=1", with
// the file read from disk first, as the first use after start-up finds it.
// The bar of each figure at 10,000 results is printed beside it ("bar_ms").
// Logging results one by one is measured over the first 1,000;
// QL_BENCH_LOG_ALL=1 logs all 10,000.

#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "foundation/stores/FilterOptions.h"
#include "foundation/users/GlobalOptions.h"
#include "foundation/users/LeafAdmin.h"
#include "platform/Plist.h"
#include "foundation/stores/ScoresList.h"
#include "foundation/stores/ScoresListFile.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

using platform::PlistValue;

namespace {

constexpr int kResults = 10000;
constexpr const char* kReader = "Reader"; // holds kResults results
constexpr const char* kLogger = "Logger"; // the logging figure's user

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The i-th result: stories of 40 sets, some taken again; every seventh test
// cancelled, every third forced-speed.
struct Sample {
    std::string set, story;
    int32_t percent, speed;
    bool forced;
};

Sample sample(int i)
{
    return {"Set " + std::to_string(i % 40), "Level 0" + std::to_string(i % 9) + " Story " + std::to_string(i % 700),
            i % 7 == 0 ? -1 : 50 + i % 51, 150 + (i * 37) % 900, i % 3 == 0};
}

bool logSample(int i)
{
    const Sample s = sample(i);
    LeafAdmin& admin = LeafAdmin::instance();
    return s.forced ? admin.logForcedScorePercentSpeedSetNameStoryNameOptionSetOption(s.percent, s.speed, s.set,
                                                                                      s.story, "# Standard",
                                                                                      "Option 4")
                    : admin.logSelfScorePercentSpeedSetNameStoryName(s.percent, s.speed, s.set, s.story);
}

// A data folder of its own; the reader's results file is written in one go.
struct Folder {
    QTemporaryDir dir;
    platform::FakeClock clock;

    Folder()
    {
        platform::AppPaths::setDataDir(dir.path().toStdString() + "/");
        platform::Clock::setInstance(&clock);
        GlobalOptions::instance().resetForTesting();
        FilterOptions::instance().resetForTesting();
        LeafAdmin& admin = LeafAdmin::instance();
        admin.createUsersDirectory();
        admin.setTheUser(kReader);
        clock.wall = 7.6e8;

        PlistValue scores = PlistValue::array();
        for (int i = 0; i < kResults; ++i) {
            const Sample s = sample(i);
            PlistValue d = PlistValue::dict();
            d.set("SpeedValue", PlistValue::integer(s.speed));
            d.set("PercentComp", PlistValue::integer(s.percent));
            d.set("Seconds", PlistValue::real(clock.wall += 90));
            d.set("Name", PlistValue::string(s.story));
            d.set("SetName", PlistValue::string(s.set));
            d.set("PreSetOptionSet", PlistValue::string(s.forced ? "# Standard" : ""));
            d.set("PreSetOption", PlistValue::string(s.forced ? "Option 4" : ""));
            d.set("NormalMode", PlistValue::boolean(!s.forced));
            scores.append(std::move(d));
        }
        PlistValue root = PlistValue::dict();
        root.set("Scores", std::move(scores));
        platform::Plist::writeFile(admin.userFolderPath(kReader) + ScoresList::kFileName, root);
    }
};

Folder& folder()
{
    static Folder f;
    return f;
}

void BM_LogResults(benchmark::State& state)
{
    Folder& f = folder();
    const int count = qEnvironmentVariableIntValue("QL_BENCH_LOG_ALL") ? kResults : 1000;
    const int block = count / 10;
    LeafAdmin::instance().setTheUser(kLogger);
    double totalMs = 0, firstBlockMs = 0, lastBlockMs = 0;
    int stored = 0;
    for (auto _ : state) {
        LeafAdmin::instance().deleteScoreFile(kLogger);
        const auto start = std::chrono::steady_clock::now();
        auto blockStart = start;
        for (int i = 0; i < count; ++i) {
            if (i == block)
                firstBlockMs = msSince(blockStart);
            if (i == count - block)
                blockStart = std::chrono::steady_clock::now();
            f.clock.wall += 90;
            stored += logSample(i) ? 1 : 0;
        }
        lastBlockMs = msSince(blockStart);
        totalMs = msSince(start);
        state.SetIterationTime(totalMs / 1000.0);
    }
    LeafAdmin::instance().setTheUser(kReader);
    state.counters["results"] = stored;
    state.counters["ms_per_log_first_tenth"] = firstBlockMs / block;
    state.counters["ms_per_log_last_tenth"] = lastBlockMs / block;
}
BENCHMARK(BM_LogResults)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// One more result logged on a list of 10,000: the list is taken from memory
// (or read), one result appended, and the file written whole.
void BM_LogOneAtTenThousand(benchmark::State& state)
{
    Folder& f = folder();
    static int i = kResults;
    for (auto _ : state) {
        if (state.range(0)) {
            state.PauseTiming();
            scoresfile::forgetAll();
            state.ResumeTiming();
        }
        f.clock.wall += 90;
        benchmark::DoNotOptimize(logSample(i++));
    }
    state.counters["bar_ms"] = 50;
}
BENCHMARK(BM_LogOneAtTenThousand)->ArgName("read")->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_LoadTenThousand(benchmark::State& state)
{
    folder();
    for (auto _ : state) {
        if (state.range(0)) {
            state.PauseTiming();
            scoresfile::forgetAll();
            state.ResumeTiming();
        }
        ScoresList list;
        list.initWithUser(kReader);
        benchmark::DoNotOptimize(list.count());
    }
}
BENCHMARK(BM_LoadTenThousand)->ArgName("read")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SaveTenThousand(benchmark::State& state)
{
    folder();
    ScoresList list;
    list.initWithUser(kReader);
    for (auto _ : state)
        benchmark::DoNotOptimize(list.saveFile());
}
BENCHMARK(BM_SaveTenThousand)->Unit(benchmark::kMillisecond);

// Filter type and view option of the logged-on user's filter; each list is
// made as a view makes it, from the user's results file.
void BM_FilteredList(benchmark::State& state)
{
    folder();
    const int type = static_cast<int>(state.range(0));
    FilterRec filter;
    FilterOptions::getFilterDefaults(&filter);
    filter.viewOption = static_cast<int32_t>(state.range(1));
    filter.alwaysMatchBRS = 0;
    if (type == FilteredScoresList::kExportType)
        FilterOptions::instance().saveExportFilterValues(&filter);
    else
        FilterOptions::instance().saveViewFilterValues(&filter);
    int selected = 0;
    for (auto _ : state) {
        if (state.range(2)) {
            state.PauseTiming();
            scoresfile::forgetAll();
            state.ResumeTiming();
        }
        FilteredScoresList list;
        list.initWithFilterTypeAndUserName(type, kReader);
        selected = list.count();
        benchmark::DoNotOptimize(list.getCurrentUserBRS());
    }
    state.counters["selected"] = selected;
    state.counters["bar_ms"] = 20;
}
BENCHMARK(BM_FilteredList)
    ->ArgNames({"type", "view", "read"})
    ->Args({1, 1, 0})
    ->Args({1, 2, 0})
    ->Args({1, 3, 0})
    ->Args({2, 2, 0})
    ->Args({4, 1, 0})
    ->Args({1, 2, 1})
    ->Unit(benchmark::kMillisecond);

// The base reading speed of the logged-on user, from the user's results file
// and, apart, the rule alone over the list in memory.
void BM_BaseReadingSpeed(benchmark::State& state)
{
    folder();
    int32_t brs = 0;
    for (auto _ : state) {
        if (state.range(0)) {
            state.PauseTiming();
            scoresfile::forgetAll();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(brs = LeafAdmin::instance().getCurrentBRS());
    }
    state.counters["brs"] = brs;
    state.counters["bar_ms"] = 20;
}
BENCHMARK(BM_BaseReadingSpeed)->ArgName("read")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BaseReadingSpeedInMemory(benchmark::State& state)
{
    folder();
    ScoresList list;
    list.initWithUser(kReader);
    BrsRec brs;
    GlobalOptions::getBRSDefaults(&brs);
    for (auto _ : state)
        benchmark::DoNotOptimize(list.baseReadingSpeedWithFilter(brs));
    state.counters["results"] = list.count();
}
BENCHMARK(BM_BaseReadingSpeedInMemory)->Unit(benchmark::kMicrosecond);

} // namespace
