/*
 * Computes the top-left points of two to four flashed words from two independent tables: one sets
 * x from the width option and the drawn word widths, the other picks a row from the height option,
 * which then becomes y. The work is done on a copy that is written back at the end. Random numbers
 * are drawn only for some three-word layouts, so calling it again with the same input can move a
 * word.
 */
#include "games/core/WordPlacement.h"

#include "games/core/GameServices.h"

namespace {

// Sets only x, measured from the view's left edge without the origin, which the caller adds
// afterwards.
void horizontal(const EyeSpanMetrics& m, int width, int words, std::array<PlacePoint, 4>& p)
{
    const float W = m.width;
    const float xc = W / 2;
    const auto& w = m.wordWidths;
    const float s = m.spaceWidth;
    switch (width) {
    case 3:
        if (words == 4) {
            const float g = (W - w[0] - w[1] - w[2] - w[3]) / 3;
            p[0].x = 5;
            p[1].x = 5 + w[0] + g;
            p[2].x = p[1].x + w[1] + g;
            p[3].x = W - w[3] - 5;
        } else if (words == 3) {
            p[0].x = 5;
            p[1].x = xc - w[1] / 2;
            p[2].x = W - w[2] - 5;
        } else if (words == 2) {
            p[0].x = 5;
            p[1].x = W - w[1] - 5;
        }
        break;
    case 2:
        if (words == 4) {
            // The gap also stands outside the first and last words, hence five gaps for four
            // words. W = 600 with widths 100, 80, 60 and 60 gives g = 60 and x = 60, 220, 360,
            // 480.
            const float g = (W - w[0] - w[1] - w[2] - w[3]) / 5;
            p[0].x = g;
            p[1].x = w[0] + 2 * g;
            p[2].x = p[1].x + w[1] + g;
            p[3].x = p[2].x + w[2] + g;
        } else if (words == 3) {
            const float g = (W - w[0] - w[1] - w[2]) / 4;
            p[0].x = g;
            p[1].x = w[0] + 2 * g;
            p[2].x = p[1].x + w[1] + g;
        } else if (words == 2) {
            const float g = (W - w[0] - w[1]) / 3;
            p[0].x = g;
            p[1].x = w[0] + 2 * g;
        }
        break;
    case 1:
        if (words == 4) {
            // The space between words 2 and 3 straddles the centre, and word 1 is placed back from
            // word 2, so word 2 must come first. With xc = 300, s = 10 and widths 100, 80, 60, the
            // x values are 105, 215, 305, 375.
            p[1].x = xc - s / 2 - w[1];
            p[0].x = p[1].x - s - w[0];
            p[2].x = xc + s / 2;
            p[3].x = p[2].x + w[2] + s;
        } else if (words == 3) {
            p[1].x = xc - w[1] / 2;
            p[0].x = p[1].x - s - w[0];
            p[2].x = xc + w[1] / 2 + s;
        } else if (words == 2) {
            p[0].x = xc - s / 2 - w[0];
            p[1].x = xc + s / 2;
        }
        break;
    default:
        break;
    }
}

// The rows of word 1 to n; 0 leaves a word's row as it was.
std::array<int, 4> rows(int height, int words, RandomSource& random)
{
    auto either = [&](int a, int b) { return random.below(2) == 0 ? a : b; };
    switch (height) {
    case 1:
        return {3, 3, words >= 3 ? 3 : 0, words == 4 ? 3 : 0};
    case 2:
        if (words == 4)
            return {2, 2, 3, 3};
        if (words == 3) {
            // One draw decides whether word 2 shares the row of word 1 or that of word 3.
            const bool low = random.below(2) == 0;
            return {2, low ? 2 : 3, 3, 0};
        }
        return {2, 3, 0, 0};
    case 3:
        if (words == 4)
            return {2, 3, 3, 4};
        if (words == 3)
            return {2, 3, 4, 0};
        return {2, 4, 0, 0};
    case 4:
        if (words == 4)
            return {1, 2, 3, 4};
        if (words == 3)
            return {1, either(2, 3), 4, 0};
        return {1, 4, 0, 0};
    case 5:
        if (words == 4)
            return {1, 2, 4, 5};
        if (words == 3)
            return {1, 3, 5, 0};
        return {1, 5, 0, 0};
    default:
        return {0, 0, 0, 0};
    }
}

} // namespace

void eyeSpanTextPoints(const EyeSpanMetrics& m, const GameOptionsRec& options, RandomSource& random,
                       std::array<PlacePoint, 4>& points)
{
    const int words = options.numWordsToFlash;
    if (words < 2 || words > 4)
        return;
    std::array<PlacePoint, 4> p = points;
    // Taking the origin off here and adding it again below leaves x as it was for entries the
    // width table does not set.
    for (PlacePoint& q : p)
        q.x -= m.originX;
    horizontal(m, options.width, words, p);
    const std::array<int, 4> r = rows(options.height, words, random);
    for (int i = 0; i < 4; ++i) {
        p[i].x += m.originX;
        // Centres the first word's height on the row line: row 3 of a view 360 high with a word
        // height of 20 gives 180 - 10 = 170.
        if (r[i] > 0)
            p[i].y = m.originY + r[i] * m.height / 6 - m.firstWordHeight / 2;
    }
    points = p;
}
