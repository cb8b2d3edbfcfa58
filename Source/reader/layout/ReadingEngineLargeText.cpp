#include "reader/layout/ReadingEngine.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <thread>
#include <vector>

// What keeps large texts quick: the widest formatted line found without
// measuring every line, and the layout states of the highlight replay.

namespace {

constexpr size_t kMaxMeasuredLineBytes = 255;
// Below this a single pass is quicker than starting threads.
constexpr int32_t kParallelBytes = 4 << 20;
// Lines kept per part of the text as candidates for the widest.
constexpr size_t kCandidatesPerPart = 256;
// A line's width measured whole differs from the sum of its characters'
// advances by kerning only: far less than this share of it.
constexpr float kKerningShare = 0.05f;

struct Candidate {
    float approx;
    int32_t start;
    int32_t length;
};

bool wider(const Candidate& a, const Candidate& b) { return a.approx > b.approx; }

// The lines (runs of bytes between carriage returns, each cut to 255 bytes)
// that start in [from, to), the widest by their advances kept.
std::vector<Candidate> widestRuns(const unsigned char* b, int32_t from, int32_t to, const std::array<float, 256>& adv)
{
    std::vector<Candidate> kept;
    kept.reserve(kCandidatesPerPart + 1);
    int32_t i = from;
    while (i < to) {
        const int32_t start = i;
        const void* cr = std::memchr(b + i, '\r', static_cast<size_t>(to - i));
        const int32_t end = cr ? static_cast<int32_t>(static_cast<const unsigned char*>(cr) - b) : to;
        const int32_t length = std::min<int32_t>(end - start, static_cast<int32_t>(kMaxMeasuredLineBytes));
        float approx = 0;
        for (int32_t k = 0; k < length; ++k)
            approx += adv[b[start + k]];
        if (kept.size() < kCandidatesPerPart || approx > kept.front().approx) {
            kept.push_back({approx, start, length});
            std::push_heap(kept.begin(), kept.end(), wider);
            if (kept.size() > kCandidatesPerPart) {
                std::pop_heap(kept.begin(), kept.end(), wider);
                kept.pop_back();
            }
        }
        i = end;
        while (i < to && b[i] == '\r')
            ++i;
    }
    return kept;
}

} // namespace

int32_t ReadingEngine::widestFormattedLine()
{
    TextData& t = text();
    int32_t size = 0;
    const auto* b = reinterpret_cast<const unsigned char*>(t.bufferAndSize(size));
    if (!b || size <= 0)
        return 0;
    const WidestKey key{m_textGeneration, m_fontGeneration, m_measure->lineHeight(), stringWidth(" ")};
    if (m_widestKey && *m_widestKey == key)
        return m_widest;

    // Every line measured whole would take seconds on a large text. The sum
    // of a line's character advances is within kerning of its width, so only
    // the lines that sum near the widest are measured whole.
    std::array<float, 256> adv{};
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        adv[static_cast<size_t>(c)] = c == '\r' ? 0.0f : stringWidth(std::string_view(&ch, 1));
    }
    const unsigned parts =
        size < kParallelBytes ? 1u : std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<int32_t> starts{0};
    for (unsigned k = 1; k < parts; ++k) {
        // A part starts on a line: after the first carriage return from its share on.
        const int32_t share = static_cast<int32_t>(static_cast<int64_t>(size) * k / parts);
        const void* cr = std::memchr(b + share, '\r', static_cast<size_t>(size - share));
        int32_t start = cr ? static_cast<int32_t>(static_cast<const unsigned char*>(cr) - b) : size;
        while (start < size && b[start] == '\r')
            ++start;
        starts.push_back(std::max(start, starts.back()));
    }
    starts.push_back(size);
    std::vector<std::vector<Candidate>> found(parts);
    {
        std::vector<std::thread> workers;
        for (unsigned k = 1; k < parts; ++k)
            workers.emplace_back([&, k] { found[k] = widestRuns(b, starts[k], starts[k + 1], adv); });
        found[0] = widestRuns(b, starts[0], starts[1], adv);
        for (std::thread& w : workers)
            w.join();
    }
    std::vector<Candidate> candidates;
    for (const auto& f : found)
        candidates.insert(candidates.end(), f.begin(), f.end());
    std::sort(candidates.begin(), candidates.end(), wider);
    int32_t widest = 0;
    for (const Candidate& c : candidates) {
        if (c.approx * (1.0f + kKerningShare) + 1.0f < static_cast<float>(widest))
            break; // no line left can be wider
        const std::string_view line(reinterpret_cast<const char*>(b) + c.start, static_cast<size_t>(c.length));
        widest = std::max(widest, static_cast<int32_t>(stringWidth(line)));
    }
    m_widestKey = key;
    m_widest = widest;
    return widest;
}
