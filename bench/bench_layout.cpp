#include "reader/layout/ReadingEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>

// Cost of laying out one block in every display mode, and of one back-step
// in a highlight mode (a replay of the page from the start of the text), with
// the real font measure: DejaVu Sans 24 in a column of 553 in a 640 x 480 view.
// The back-step is measured on a fresh engine (a replay from the start) and on
// one that stepped back there before (a replay from its kept states).

namespace {

// Prose from a vocabulary of 6000 words with a skewed choice, as in real
// text where short words repeat: sentences of 5 to 25 words, commas, and a
// paragraph break now and then.
std::string prose(size_t bytes, unsigned seed)
{
    std::mt19937 rng(seed);
    const std::string letters = "etaoinshrdlucmfwypvbgkjqxz";
    std::vector<std::string> vocabulary(6000);
    for (size_t i = 0; i < vocabulary.size(); ++i) {
        const size_t length = 1 + std::min<size_t>(i / 400, 11) + rng() % 3;
        for (size_t k = 0; k < length; ++k)
            vocabulary[i] += letters[rng() % letters.size()];
    }
    std::geometric_distribution<size_t> pick(0.004);
    std::string t;
    t.reserve(bytes + 64);
    int wordsLeft = 0;
    while (t.size() < bytes) {
        if (wordsLeft == 0)
            wordsLeft = 5 + static_cast<int>(rng() % 21);
        t += vocabulary[pick(rng) % vocabulary.size()];
        if (--wordsLeft == 0) {
            t += ". ";
            if (rng() % 6 == 0)
                t += "\r";
        } else {
            t += (rng() % 12 == 0) ? ", " : " ";
        }
    }
    return t;
}

const std::string& oneMegabyte()
{
    static const std::string text = prose(1u << 20, 1);
    return text;
}

const std::string& tenMegabytes()
{
    static const std::string text = prose(10u << 20, 2);
    return text;
}

std::unique_ptr<ReadingEngine> engineFor(int mode, int opt, int n, const std::string& text)
{
    auto engine = std::make_unique<ReadingEngine>();
    OptionsRec o;
    o.font.margin = 553;
    o.font.size = 24;
    std::snprintf(o.font.fontName, sizeof o.font.fontName, "DejaVuSans");
    o.displayMode.mode = mode;
    o.displayMode.modeOpt = opt;
    o.displayMode.modeOptNum = n;
    o.delay.bSentenceDelay = 1;
    o.delay.sentenceDelay = 400;
    o.delay.bLongWordDelay = 1;
    o.delay.longWordDelay = 400;
    o.delay.wordLength = 8;
    engine->setOptions(o);
    engine->setFontAttribute(o.font);
    engine->setViewSize(640, 480);
    char* buffer = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(buffer, text.data(), text.size() + 1);
    engine->initDataWithSize(buffer, static_cast<int32_t>(text.size()));
    return engine;
}

int layOut(ReadingEngine& engine, bool reset)
{
    BurstCounts counts;
    int32_t delay = 0, chars = 0;
    return engine.displayTextBurstDelayCountNumCharsResetLine(counts, delay, chars, reset);
}

// args: mode, option, N
using Clock = std::chrono::steady_clock;

double microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void BM_LayoutBlock(benchmark::State& state)
{
    auto engine = engineFor(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                            static_cast<int>(state.range(2)), oneMegabyte());
    bool reset = true;
    int64_t blocks = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        if (layOut(*engine, reset) == 0) {
            engine->setPosition(0);
            reset = true;
            continue;
        }
        reset = false;
        ++blocks;
    }
    state.counters["us_per_block"] = microseconds(Clock::now() - start) / static_cast<double>(std::max<int64_t>(blocks, 1));
}

void layoutArgs(benchmark::internal::Benchmark* b)
{
    const int pairs[][3] = {{0, 0, 3}, {0, 2, 2}, {0, 3, 2}, {0, 4, 2}, {0, 5, 2}, {1, 0, 3}, {1, 2, 2},
                            {1, 3, 2}, {1, 4, 2}, {1, 5, 2}, {2, 0, 3}, {2, 1, 3}, {2, 2, 2}, {3, 6, 1},
                            {3, 7, 3}, {3, 8, 3}, {3, 9, 2}, {4, 6, 1}, {4, 7, 3}, {4, 8, 3}, {4, 9, 2}};
    b->ArgNames({"mode", "opt", "n"});
    for (const auto& p : pairs)
        b->Args({p[0], p[1], p[2]});
}

BENCHMARK(BM_LayoutBlock)->Apply(layoutArgs);

// args: percent of the 10 MB text where the block on screen is
void BM_HighlightBackStep(benchmark::State& state)
{
    auto engine = engineFor(ReadingEngine::kFormattedPage, ReadingEngine::kHighlightWords, 3, tenMegabytes());
    const int32_t percent = static_cast<int32_t>(state.range(0));
    const bool warm = state.range(1) != 0;
    // The Part's replay: from the start, or from states of its own replays.
    engine->setBackgroundReplay(false);
    const auto showBlockThere = [&] {
        engine->setPercent(percent);
        engine->refreshDisplay();
        layOut(*engine, false);
    };
    if (warm) {
        // One back-step first keeps replay states up to there.
        showBlockThere();
        bool highlighted = false;
        engine->backBlock(highlighted);
    }
    Clock::duration spent{};
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh engine replays from the start; a warm one from its kept states.
        if (!warm) {
            engine = engineFor(ReadingEngine::kFormattedPage, ReadingEngine::kHighlightWords, 3, tenMegabytes());
            engine->setBackgroundReplay(false);
        }
        showBlockThere();
        state.ResumeTiming();
        const auto start = Clock::now();
        bool highlighted = false;
        benchmark::DoNotOptimize(engine->backBlock(highlighted));
        spent += Clock::now() - start;
    }
    state.counters["ms_per_backstep"] = microseconds(spent) / 1000.0 / static_cast<double>(state.iterations());
}

BENCHMARK(BM_HighlightBackStep)
    ->ArgNames({"percent", "warm"})
    ->Args({10, 0})
    ->Args({50, 0})
    ->Args({90, 0})
    ->Args({10, 1})
    ->Args({50, 1})
    ->Args({90, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// A 200 MB text at 10, 50 and 97 %: switching to Formatted Page with
// "Highlight Words on Single Line" (the window lays out the block there and
// asks for the widest line), Page Back in that mode, and the first back-step
// of a highlight mode, each in milliseconds; the back-steps are checked
// against the replay from the start of the text (an engine that makes no
// states ahead). ahead_s: how long the states of the whole text took to make
// on their own thread, from the switch on.
double millisecondsSince(Clock::time_point start) { return microseconds(Clock::now() - start) / 1000.0; }

struct ShownBlock {
    int32_t start = 0, current = 0, lines = 0;
    std::vector<std::string> text;
    float x = 0, y = 0;
    bool operator==(const ShownBlock&) const = default;
};

ShownBlock shownBlock(ReadingEngine& e)
{
    ShownBlock s{e.getStart(), e.current(), e.numLines(), {}, e.sX(), e.sY()};
    for (int i = 0; i < e.numLines(); ++i)
        s.text.emplace_back(e.line(i));
    for (int i = 0; i < e.numBackgroundLines(); ++i)
        s.text.emplace_back(e.backgroundLine(i));
    return s;
}

void BM_LargeText(benchmark::State& state)
{
    static const std::string text = prose(200u << 20, 3);
    const int percent = static_cast<int>(state.range(0));
    auto engine = engineFor(ReadingEngine::kCenterText, ReadingEngine::kWordsOnLine, 3, text);
    auto fromStart = engineFor(ReadingEngine::kFormattedPage, ReadingEngine::kHighlightWords, 3, text);
    fromStart->setBackgroundReplay(false);
    double switchMs = 0, pageBackMs = 0, backStepMs = 0, aheadS = 0;
    bool identical = true;
    for (auto _ : state) {
        engine->setPercent(percent);
        engine->refreshDisplay();
        layOut(*engine, false);
        // A reader switches a moment after the text is shown, not within
        // the 0.1 s the engine takes to look for its widest line ahead.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // The mode switch, as the window makes it.
        OptionsRec o = engine->options();
        o.displayMode.mode = ReadingEngine::kFormattedPage;
        o.displayMode.modeOpt = ReadingEngine::kHighlightWords;
        auto start = Clock::now();
        engine->setOptions(o);
        engine->optionsUpdate();
        benchmark::DoNotOptimize(engine->longestLine());
        switchMs = millisecondsSince(start);
        start = Clock::now();
        engine->waitForReplayStates();
        aheadS = millisecondsSince(start) / 1000.0;
        layOut(*engine, false);
        // Page Back: the block before, laid out with its page.
        bool highlighted = false;
        start = Clock::now();
        engine->backBlock(highlighted);
        pageBackMs = millisecondsSince(start);
        // The first back-step after a jump to the percent.
        engine->setPercent(percent);
        engine->refreshDisplay();
        layOut(*engine, false);
        layOut(*engine, false);
        start = Clock::now();
        engine->backBlock(highlighted);
        backStepMs = millisecondsSince(start);
        // The same moves on the replay from the start.
        fromStart->setPercent(percent);
        fromStart->refreshDisplay();
        layOut(*fromStart, false);
        layOut(*fromStart, false);
        fromStart->backBlock(highlighted);
        identical = shownBlock(*fromStart) == shownBlock(*engine);
    }
    std::printf("\nlarge mb=200 percent=%d mode_switch_ms=%.1f page_back_ms=%.1f first_back_step_ms=%.1f "
                "identical=%s ahead_s=%.1f\n",
                percent, switchMs, pageBackMs, backStepMs, identical ? "yes" : "NO", aheadS);
    std::fflush(stdout);
    state.counters["mode_switch_ms"] = switchMs;
    state.counters["page_back_ms"] = pageBackMs;
    state.counters["first_back_step_ms"] = backStepMs;
}

BENCHMARK(BM_LargeText)->ArgName("percent")->Arg(10)->Arg(50)->Arg(97)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
