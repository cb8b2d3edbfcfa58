#include "foundation/base/LeafFile.h"

#include "foundation/base/LeafFileDecode.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <malloc.h>
#include <unistd.h>

namespace {

constexpr size_t kTarget = 20u * 1024u * 1024u;

// UTF-8 prose with Windows line ends: words of 1 to 10 letters, some of them
// accented, now and then a dash or a character Mac Roman lacks.
std::string prose(size_t target)
{
        const char* letters[] = {"e", "t", "a", "o", "i", "n", "s", "h", "r", "d", "l", "u", "c", "m", "w",
                                 "\xC3\xA9", "\xC3\xBC", "\xC3\xA7"};
        std::mt19937 rng(7);
        std::string t;
        t.reserve(target + 64);
        int wordsInLine = 0;
        while (t.size() < target) {
            const int length = 1 + static_cast<int>(rng() % 10);
            for (int i = 0; i < length; ++i)
                t += letters[rng() % std::size(letters)];
            const unsigned r = rng() % 64;
            if (r == 0)
                t += " \xE2\x80\x94 "; // em dash
            else if (r == 1)
                t += " \xE6\xBC\xA2 "; // no Mac Roman form
            else
                t += ' ';
            if (++wordsInLine == 12) {
                t += "\r\n";
                wordsInLine = 0;
            }
        }
        return t;
}

const std::string& twentyMegabytesUtf8()
{
    static const std::string text = prose(kTarget);
    return text;
}

// The same text as the reader holds it after loading: Mac Roman.
const std::string& twentyMegabytesMacRoman()
{
    static const std::string text = [] {
        QTemporaryDir dir;
        const std::string path = QDir(dir.path()).filePath("material.txt").toStdString();
        // The unnamed stream closes at the end of this statement, so the whole file is written
        // before it is read back. Binary mode keeps the line ends as they are.
        std::ofstream(path, std::ios::binary) << twentyMegabytesUtf8();
        int32_t size = 0;
        char* buffer = LeafFile::readBufferFromFileCFWithSizeIsPDF(path, size, false);
        std::string t(buffer, static_cast<size_t>(size));
        std::free(buffer);
        return t;
    }();
    return text;
}

void BM_LeafFileReadAndDecodeUtf8(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("material.txt").toStdString();
    const std::string& text = twentyMegabytesUtf8();
    // Written before the loop, so only loading is timed.
    std::ofstream(path, std::ios::binary) << text;
    for (auto _ : state) {
        int32_t size = 0;
        char* buffer = LeafFile::readBufferFromFileCFWithSizeIsPDF(path, size, false);
        benchmark::DoNotOptimize(buffer);
        // Freed within the timed loop, so its cost counts, but passes do not pile up buffers.
        std::free(buffer);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LeafFileReadAndDecodeUtf8)->Unit(benchmark::kMillisecond);

void BM_LeafFileClean(benchmark::State& state)
{
    const std::string& text = twentyMegabytesMacRoman();
    char* buffer = static_cast<char*>(std::malloc(text.size() + 1));
    for (auto _ : state) {
        // Each pass refills the buffer, so none works on text that was already cleaned; the pause
        // keeps the copying out of the figure.
        state.PauseTiming();
        std::memcpy(buffer, text.data(), text.size());
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            LeafFile::cleanDataWithSizeRemoveAtSign(buffer, static_cast<int32_t>(text.size()), true));
    }
    std::free(buffer);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LeafFileClean)->Unit(benchmark::kMillisecond);

void BM_LeafFileWordCount(benchmark::State& state)
{
    const std::string& text = twentyMegabytesMacRoman();
    int32_t words = 0;
    for (auto _ : state) {
        words = LeafFile::getWordCountWithSize(text.data(), static_cast<int32_t>(text.size()));
        benchmark::DoNotOptimize(words);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    // A plain value from the last pass, not a sum or a rate.
    state.counters["words"] = words;
}
BENCHMARK(BM_LeafFileWordCount)->Unit(benchmark::kMillisecond);

// A figure of /proc/self/status in MiB: "VmHWM" the peak resident memory
// since the last reset, "VmRSS" the resident memory now.
double statusMib(const char* field)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    double kib = 0;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, length) == 0 && line[length] == ':' &&
            std::sscanf(line + length + 1, "%lf", &kib) == 1)
            break;
    std::fclose(f);
    return kib / 1024.0;
}

void resetPeak()
{
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// Opening reading material as the File menu does (read, decode, clean,
// count), beside `wc -w` on the same file, on 20 and 200 MB of text made
// here. peak_mib: what the open needed at most beyond what was resident before.
void BM_OpenLargeText(benchmark::State& state)
{
    const size_t mib = static_cast<size_t>(state.range(0));
    // Large buffers come straight from the system and go back to it, so the
    // resident size shows what one open takes.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("large.txt").toStdString();
    {
        std::ofstream out(path, std::ios::binary);
        out << prose(mib << 20);
    }
    const double fileMib = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
    double best = 1e9, bestWc = 1e9, peak = 0;
    int32_t words = 0;
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            malloc_trim(0); // what earlier benchmarks freed goes back first
            const double before = statusMib("VmRSS");
            resetPeak();
            QElapsedTimer t;
            t.start();
            int32_t size = 0;
            LeafFile::MaterialReport report;
            char* buffer = LeafFile::readMaterialFromFile(path, false, size, &report, {});
            size = LeafFile::cleanDataWithSizeRemoveAtSign(buffer, size, true);
            words = LeafFile::getWordCountWithSize(buffer, size);
            best = std::min(best, t.nsecsElapsed() / 1e9);
            peak = std::max(peak, statusMib("VmHWM") - before);
            std::free(buffer);

            t.restart();
            const std::string command = "wc -w '" + path + "' > /dev/null";
            if (std::system(command.c_str()) != 0)
                std::fprintf(stderr, "wc failed\n");
            bestWc = std::min(bestWc, t.nsecsElapsed() / 1e9);
        }
    }
    std::printf("open mb=%zu mib_s=%.0f peak_mib=%.0f (file %.0f MiB, %d words; wc -w mib_s=%.0f)\n", mib,
                fileMib / best, peak, fileMib, words, fileMib / bestWc);
    std::fflush(stdout);
    state.counters["mib_s"] = fileMib / best;
    state.counters["wc_mib_s"] = fileMib / bestWc;
    state.counters["peak_mib"] = peak;
}
BENCHMARK(BM_OpenLargeText)->Arg(20)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
