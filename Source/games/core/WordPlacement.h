#pragma once
#include <array>

#include "games/core/GameRecords.h"

class RandomSource;

// Where the Eye-Span games put their flashed words, in view coordinates with
// y growing downward; a word's place is its top-left point.
struct PlacePoint {
    float x = 0;
    float y = 0;
};

struct EyeSpanMetrics {
    float width = 0;  // the view's bounds
    float height = 0;
    float originX = 0;
    float originY = 0;
    std::array<float, 4> wordWidths{}; // drawn widths of the four words
    float spaceWidth = 0;              // one space in the words' font
    float firstWordHeight = 0;         // drawn height of the first word
};

// Rows: row k (1 to 5) lies at k x height / 6 less half the first word's height.
// The horizontal places follow `width` (1 narrow to 3 wide) and the rows follow
// `height` (1 to 5), each for 2, 3 or 4 words; some rows are a random choice
// between two. A width, height or word count outside the tables leaves the
// places it would set as they were.
void eyeSpanTextPoints(const EyeSpanMetrics& m, const GameOptionsRec& options, RandomSource& random,
                       std::array<PlacePoint, 4>& points);
