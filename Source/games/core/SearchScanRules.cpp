/*
 * Turns a token list into boxes on numbered pages and answers questions about them without keeping
 * any state. mapWordsToScreen writes page and box into each token, and hitTest relies on those
 * values, so the layout must run first and again after the words or the metrics change. The target
 * and paging functions need no layout.
 */
#include "games/core/SearchScanRules.h"

#include <algorithm>

#include "games/core/GameTextFormat.h"

namespace searchscan {

const char* const kUpDisabled = "g5ui.png";
const char* const kUpUsable = "g5uu.png";
const char* const kDownUsable = "g5du.png";
const char* const kDownDisabled = "g5di.png";

int linesPerPage(const Metrics& m)
{
    const int usable = m.height - 2 * static_cast<int>(kMargin);
    if (m.lineHeight <= 0 || usable <= 0)
        return 1;
    // The cast drops the part line: a height of 208 and a line height of 19 leave 200 / 19 = 10.5,
    // so 10 lines.
    return std::max(1, static_cast<int>(static_cast<float>(usable) / m.lineHeight));
}

int mapWordsToScreen(std::vector<GameWordRec>& words, const Metrics& m)
{
    const float usableWidth = static_cast<float>(m.width - 2 * static_cast<int>(kMargin));
    const float H = static_cast<float>(m.height);
    const int perPage = linesPerPage(m);
    float x = kMargin;
    float y = kMargin; // down from the top edge
    int line = 1;
    int page = 1;
    int lastPage = 1;
    auto nextLine = [&] {
        ++line;
        if (line <= perPage) {
            y += m.lineHeight;
        } else {
            ++page;
            line = 1;
            y = kMargin;
        }
        x = kMargin;
    };
    for (GameWordRec& w : words) {
        if (SearchTokenReader::isLineEndToken(w.word)) {
            w.left = w.right = w.top = w.bottom = 0;
            // The page is noted before nextLine, so a line end belongs to the page it closes.
            w.page = static_cast<int16_t>(std::min(page, 32767));
            nextLine();
            continue;
        }
        const float width = m.measure ? m.measure(w.word) : 0;
        // x already includes the left margin: with a width of 208 the limit is 200, and a token 30
        // wide at x = 175 would reach 205 and moves down.
        if (x + width > usableWidth)
            nextLine();
        w.left = x + m.originX;
        w.right = x + width + m.originX;
        // y runs down while boxes run up, so it is flipped: with a height of 208 and lines of 20,
        // the first line has top 204 and bottom 184.
        w.top = H - y;
        w.bottom = H - y - m.lineHeight;
        w.page = static_cast<int16_t>(std::min(page, 32767));
        lastPage = page;
        x += width;
    }
    // Line ends after the last token to see open no page of their own.
    return std::min(lastPage, 32767);
}

int hitTest(const std::vector<GameWordRec>& words, int page, float x, float y)
{
    for (size_t i = 0; i < words.size(); ++i) {
        const GameWordRec& w = words[i];
        if (w.page != page || SearchTokenReader::isLineEndToken(w.word))
            continue;
        // Left and bottom belong to the box, right and top do not, so a point on the edge shared
        // by two neighbours hits just one.
        if (x >= w.left && x < w.right && y >= w.bottom && y < w.top)
            return static_cast<int>(i);
    }
    return -1;
}

int chooseTarget(const std::vector<GameWordRec>& words, uint32_t start)
{
    const size_t n = words.size();
    for (size_t i = 0; i < n; ++i) {
        // Reducing start first keeps the sum from overflowing. With 5 tokens and start 13 the
        // order is 3, 4, 0, 1, 2.
        const size_t at = (start % n + i) % n;
        if (SearchTokenReader::isWordToken(words[at].word))
            return static_cast<int>(at);
    }
    return -1;
}

std::string instruction(std::string_view target)
{
    return "You will be searching for \"" + std::string(target) + "\".\nPress Space Bar when ready.";
}

int incrementPage(int page, int step, int pageCount)
{
    // The inner max keeps the upper bound from falling below 1, which std::clamp requires, when
    // there are no pages.
    return std::clamp(page + step, 1, std::max(1, pageCount));
}

const char* upPicture(int page) { return page < 2 ? kUpDisabled : kUpUsable; }

const char* downPicture(int page, int pageCount) { return page < pageCount ? kDownUsable : kDownDisabled; }

} // namespace searchscan
