/*
 * Measures how fast TextData walks through a large text, once word by word and once grouped into
 * sentences. Both benchmarks share one generated text, built on first use and then kept. Each
 * copies it into its own TextData before the timed loop, so neither generating nor copying is
 * timed. Every iteration then rewinds and reads on from the start.
 */
#include "reader/text/TextData.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

// About 10 MB of prose-like text: words of 1 to 10 letters (some above 127),
// commas, sentences of 5 to 25 words, now and then a paragraph break.
const std::string& tenMegabytes()
{
    static const std::string text = [] {
        const size_t target = 10u * 1024u * 1024u;
        // The fixed seed gives the same text on every run, so timings can be compared.
        std::mt19937 rng(42);
        const std::string letters = "etaoinshrdlucmfwypvbgkjqxz\x8E\x8F\x9A";
        std::string t;
        // One pass adds at most 14 bytes (10 letters, a full stop, a space, two returns), so the
        // overshoot past target fits in the spare 64 and the string never reallocates.
        t.reserve(target + 64);
        int wordsLeft = 0;
        while (t.size() < target) {
            if (wordsLeft == 0)
                wordsLeft = 5 + static_cast<int>(rng() % 21);
            const int length = 1 + static_cast<int>(rng() % 10);
            for (int i = 0; i < length; ++i)
                t += letters[rng() % letters.size()];
            // Reaching 0 ends the sentence here and makes the next pass draw a new length.
            if (--wordsLeft == 0) {
                t += ". ";
                if (rng() % 8 == 0)
                    t += "\r\r";
            } else {
                t += (rng() % 12 == 0) ? ", " : " ";
            }
        }
        return t;
    }();
    return text;
}

void loadInto(TextData& data)
{
    const std::string& text = tenMegabytes();
    char* buffer = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(buffer, text.data(), text.size());
    // The terminating zero is the extra byte allocated above; the size passed on leaves it out.
    buffer[text.size()] = 0;
    data.initDataWithSize(buffer, static_cast<int32_t>(text.size()));
}

void BM_TextDataWordByWord(benchmark::State& state)
{
    TextData data;
    loadInto(data);
    int64_t words = 0;
    for (auto _ : state) {
        data.resetData();
        int32_t length = 0, sentences = 0;
        char separator = 0;
        bool cr = false;
        while (const char* w = data.getNextWordAndLengthNumOfSentIgnoreSeperatorSeperatorEndWithCR(
                   length, sentences, true, separator, cr)) {
            // Keeps the compiler from discarding the otherwise unused word pointer.
            benchmark::DoNotOptimize(w);
            ++words;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(tenMegabytes().size()));
    // The count runs over all iterations; kIsRate divides it by the measured time.
    state.counters["words"] = benchmark::Counter(static_cast<double>(words), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextDataWordByWord)->Unit(benchmark::kMillisecond);

// Sentences as the pacing loop sees them: words are read until the reader
// reports a sentence end.
void BM_TextDataSentenceBySentence(benchmark::State& state)
{
    TextData data;
    loadInto(data);
    int64_t words = 0, sentences = 0;
    for (auto _ : state) {
        data.resetData();
        int32_t length = 0, ends = 0;
        char separator = 0;
        bool cr = false;
        while (!data.endOfText()) {
            do {
                const char* w = data.getNextWordAndLengthNumOfSentIgnoreSeperatorSeperatorEndWithCR(
                    length, ends, true, separator, cr);
                if (!w)
                    break;
                ++words;
            } while (ends == 0);
            // Also counts a last stretch cut short by a null word.
            ++sentences;
        }
    }
    state.counters["words"] = benchmark::Counter(static_cast<double>(words), benchmark::Counter::kIsRate);
    state.counters["sentences"] = benchmark::Counter(static_cast<double>(sentences), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TextDataSentenceBySentence)->Unit(benchmark::kMillisecond);

} // namespace
