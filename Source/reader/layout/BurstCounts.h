#pragma once
#include <cstdint>

// What one laid-out block holds, for the pacing loop to sum over a burst.
struct BurstCounts {
    int16_t words = 0;        // words laid out (0 for the end-of-text block)
    int16_t sentences = 0;    // words read that close a sentence, less those put back
    int16_t flashes = 0;      // 1 when the block starts a new screen
    int16_t punctuations = 0; // punctuation and sentence marks in the block's lines
    int16_t newlines = 0;     // words read that are followed by a line break, less those put back
    int16_t displayLines = 0; // highlight options: 1 when the block begins a new display line
};
