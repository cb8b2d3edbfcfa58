// Readability statistics throughput, beside GNU style (Debian package diction).
//
// Analyses 1 MB of ordinary prose (the built-in stories, drill texts and the
// first text, repeated) and 1 MB of random 8-letter words (all distinct, none
// on the word lists, so every one is unfamiliar and new), the way the
// statistics panel does: each analysis reads the word file again. Prints the
// words per second of each (best and median of 7 runs), then runs `style` on
// the same prose and prints its own words per second, and how the two compare
// with the bar (prose at least style's rate, random words at least a tenth).
//
//   quickleaf_readability_bench

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "admin/readability/TextStats.h"
#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"

namespace {

constexpr size_t kSize = 1 << 20;
constexpr int kRuns = 7;

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The texts that ship with the program, in name order, repeated to 1 MB and
// cut at a blank.
std::string prose()
{
    const std::string src = QL_SOURCE_DIR;
    std::vector<std::string> files;
    for (const char* folder : {"/content/tests/pktsts", "/content/tests/satact", "/content/drilltext/# Warm-up"}) {
        const QDir dir(QString::fromStdString(src + folder));
        for (const QString& name : dir.entryList({QStringLiteral("*.sty.txt"), QStringLiteral("Warm-up*.txt")},
                                                 QDir::Files, QDir::Name))
            files.push_back(dir.filePath(name).toStdString());
    }
    files.push_back(src + "/resources/example.txt");
    std::string one;
    for (const std::string& f : files) {
        std::string text;
        if (platform::AtomicFile::read(f, text))
            one += text + "\n";
    }
    if (one.empty())
        return one;
    std::string out;
    while (out.size() < kSize)
        out += one;
    out.resize(out.rfind(' ', kSize));
    return out;
}

// Distinct random 8-letter words, none on either list, a sentence end now and then.
std::string randomWords(const TextStats& lists)
{
    std::unordered_set<std::string> listed;
    for (const auto* list : {&lists.spacheList(), &lists.daleChallList()})
        for (const TextStatsWord& w : *list)
            listed.emplace(w.view());
    std::mt19937 rng(8);
    std::unordered_set<std::string> used;
    std::string out;
    int n = 0;
    while (out.size() + 10 < kSize) {
        std::string w(8, 'a');
        for (char& c : w)
            c = static_cast<char>('a' + rng() % 26);
        std::string caps = w;
        for (char& c : caps)
            c = static_cast<char>(c - 32);
        if (listed.count(caps) || !used.insert(w).second)
            continue;
        out += w;
        out += (++n % 12 == 0) ? ". " : " ";
    }
    return out;
}

struct Timing {
    int32_t words = 0;
    double best = 0;
    double median = 0;
    int32_t unfamiliar = 0; // distinct Spache-unfamiliar words
};

Timing analyse(const std::string& text)
{
    std::vector<double> runs;
    Timing t;
    for (int r = 0; r < kRuns; ++r) {
        const auto start = std::chrono::steady_clock::now();
        const TextStats s(text);
        runs.push_back(seconds(std::chrono::steady_clock::now() - start));
        t.words = s.wordCount();
        t.unfamiliar = s.wordCount() - s.spacheFamiliarCount();
    }
    std::sort(runs.begin(), runs.end());
    t.best = runs.front();
    t.median = runs[runs.size() / 2];
    return t;
}

void report(const char* what, size_t bytes, const Timing& t)
{
    std::printf("readability %-24s %7zu bytes %7d words  best %.4f s  median %.4f s  %6.2f M words/s (best)\n", what,
                bytes, t.words, t.best, t.median, t.words / t.best / 1e6);
}

// GNU style on the prose: its own word count and its best time over 3 runs
// (a process each, so the time includes starting it). 0 words when it is missing.
Timing style(const std::string& text)
{
    Timing t;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("style"));
    if (program.isEmpty())
        return t;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prose.txt"));
    std::ofstream(path.toStdString(), std::ios::binary) << text;
    t.best = 1e9;
    for (int r = 0; r < 3; ++r) {
        QProcess p;
        const auto start = std::chrono::steady_clock::now();
        p.start(program, {path});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return Timing{};
        t.best = std::min(t.best, seconds(std::chrono::steady_clock::now() - start));
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("(\\d+) words, average")).match(QString::fromLocal8Bit(p.readAllStandardOutput()));
        t.words = m.hasMatch() ? m.captured(1).toInt() : 0;
    }
    t.median = t.best;
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    platform::AppPaths::setResourcesDir(std::string(QL_SOURCE_DIR) + "/resources/");
    if (!QFile::exists(QString::fromStdString(platform::AppPaths::resourcesDir() + "wrds"))) {
        std::printf("readability: no word file in %s: nothing measured\n", platform::AppPaths::resourcesDir().c_str());
        return 0;
    }
    std::string load;
    platform::AtomicFile::read("/proc/loadavg", load);
    std::printf("readability: load average %s", load.empty() ? "unknown\n" : load.c_str());

    const std::string text = prose();
    if (text.empty()) {
        std::printf("readability: no shipped texts found under %s: nothing measured\n", QL_SOURCE_DIR);
        return 0;
    }
    const TextStats lists("");
    const std::string random = randomWords(lists);

    const Timing ours = analyse(text);
    report("prose", text.size(), ours);
    const Timing rnd = analyse(random);
    report("random 8-letter words", random.size(), rnd);
    std::printf("readability random words unfamiliar and distinct: %d of %d\n", rnd.unfamiliar, rnd.words);

    const Timing theirs = style(text);
    if (theirs.words == 0) {
        std::printf("readability: GNU style (Debian package diction) not found or failed: no comparison\n");
        return 0;
    }
    const double styleRate = theirs.words / theirs.best;
    std::printf("style       %-24s %7zu bytes %7d words  best %.4f s                   %6.2f M words/s\n", "prose",
                text.size(), theirs.words, theirs.best, styleRate / 1e6);
    const double proseRatio = ours.words / ours.best / styleRate;
    const double randomRatio = rnd.words / rnd.best / styleRate;
    std::printf("readability vs style: prose %.2fx (bar 1x: %s), random words %.2fx (bar 0.1x: %s)\n", proseRatio,
                proseRatio >= 1 ? "met" : "NOT met", randomRatio, randomRatio >= 0.1 ? "met" : "NOT met");
    return 0;
}
