#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "games/core/GameRecords.h"

// The rules of the Search/Scan game apart from its widgets: how the tokens of
// a text are laid out in lines and pages, which token a click lands on, which
// word is searched for, paging and the pictures of the page buttons.
//
// Coordinates are the view's own with y growing upward from its bottom edge:
// a token's box runs from (left, bottom) to (right, top).
namespace searchscan {

constexpr float kMargin = 4; // on every side of the text

// What the layout needs of the view: its size in whole points, its x origin,
// the drawn height of a line of text ("Just a string") and the drawn width of
// a token.
struct Metrics {
    int width = 0;
    int height = 0;
    float originX = 0;
    float lineHeight = 0;
    std::function<float(std::string_view macRoman)> measure;
};

// Lines that fit on a page: the usable height (height - 8) over the line
// height, at least one.
int linesPerPage(const Metrics& m);

// Lays the tokens out from the top left, page 1: a line end moves to the next
// line (and a full page to the next page); any other token that does not fit
// the usable width (width - 8) moves to the next line first, then takes its
// box there and the tokens follow it without a gap (spaces are tokens of their
// own). A word wider than the usable width gets a line of its own and runs
// past the right edge. Line ends get no box. Returns the page count: the last
// page that holds a token to see (at least 1).
int mapWordsToScreen(std::vector<GameWordRec>& words, const Metrics& m);

// The index of the first token of the page, in text order, whose box holds the
// point; -1 when none does. Line ends are never hit.
int hitTest(const std::vector<GameWordRec>& words, int page, float x, float y);

// The target: from start (taken modulo the number of tokens), the first token,
// wrapping to the beginning, that is a word (no line end, no run of spaces);
// -1 when the text holds none.
int chooseTarget(const std::vector<GameWordRec>& words, uint32_t start);

// "You will be searching for "<word>".\nPress Space Bar when ready."
std::string instruction(std::string_view target);

// The page step moves to, kept between 1 and the page count.
int incrementPage(int page, int step, int pageCount);

// The pictures of the page buttons: the up button's is "g5ui.png" on page 1
// (nothing above) and "g5uu.png" below it; the down button's "g5du.png" while
// pages follow and "g5di.png" on the last.
const char* upPicture(int page);
const char* downPicture(int page, int pageCount);
extern const char* const kUpDisabled;
extern const char* const kUpUsable;
extern const char* const kDownUsable;
extern const char* const kDownDisabled;

} // namespace searchscan
