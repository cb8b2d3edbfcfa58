#include "foundation/base/LeafFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

namespace {

constexpr size_t kTarget = 20u * 1024u * 1024u;

// About 20 MB of UTF-8 prose with Windows line ends: words of 1 to 10 letters,
// some of them accented, now and then a dash or a character Mac Roman lacks.
const std::string& twentyMegabytesUtf8()
{
    static const std::string text = [] {
        const char* letters[] = {"e", "t", "a", "o", "i", "n", "s", "h", "r", "d", "l", "u", "c", "m", "w",
                                 "\xC3\xA9", "\xC3\xBC", "\xC3\xA7"};
        std::mt19937 rng(7);
        std::string t;
        t.reserve(kTarget + 64);
        int wordsInLine = 0;
        while (t.size() < kTarget) {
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
    }();
    return text;
}

// The same text as the reader holds it after loading: Mac Roman.
const std::string& twentyMegabytesMacRoman()
{
    static const std::string text = [] {
        QTemporaryDir dir;
        const std::string path = QDir(dir.path()).filePath("material.txt").toStdString();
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
    std::ofstream(path, std::ios::binary) << text;
    for (auto _ : state) {
        int32_t size = 0;
        char* buffer = LeafFile::readBufferFromFileCFWithSizeIsPDF(path, size, false);
        benchmark::DoNotOptimize(buffer);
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
    state.counters["words"] = words;
}
BENCHMARK(BM_LeafFileWordCount)->Unit(benchmark::kMillisecond);

} // namespace
