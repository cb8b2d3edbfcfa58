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

using Candidate = ReadingEngine::WidestCandidate;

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

// Every line measured whole would take seconds on a large text. The sum
// of a line's character advances is within kerning of its width, so only
// the lines that sum near the widest need measuring whole: these are found
// here, in parts of the text at once, the widest of each part kept.
std::vector<Candidate> widestCandidates(const unsigned char* b, int32_t size, const std::array<float, 256>& adv)
{
    const unsigned parts = size < kParallelBytes ? 1u : std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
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
    return candidates;
}

} // namespace

ReadingEngine::WidestKey ReadingEngine::widestKey()
{
    return {m_textGeneration, m_fontGeneration, m_measure->lineHeight(), stringWidth(" ")};
}

namespace {

std::array<float, 256> advances(const TextMeasure& measure)
{
    std::array<float, 256> adv{};
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        adv[static_cast<size_t>(c)] = c == '\r' ? 0.0f : measure.stringWidth(std::string_view(&ch, 1));
    }
    return adv;
}

// The widest of the text's lines measured whole, measuring only those whose
// advances sum near the widest.
int32_t widestLine(const unsigned char* b, int32_t size, const TextMeasure& measure)
{
    int32_t widest = 0;
    for (const Candidate& c : widestCandidates(b, size, advances(measure))) {
        if (c.approx * (1.0f + kKerningShare) + 1.0f < static_cast<float>(widest))
            break; // no line left can be wider
        const std::string_view line(reinterpret_cast<const char*>(b) + c.start, static_cast<size_t>(c.length));
        widest = std::max(widest, static_cast<int32_t>(measure.stringWidth(line)));
    }
    return widest;
}

} // namespace

void ReadingEngine::startWidestSearch()
{
    int32_t size = 0;
    const auto* b = reinterpret_cast<const unsigned char*>(text().bufferAndSize(size));
    if (!b || size <= 0)
        return;
    const WidestKey key = widestKey();
    if ((m_widestKey && *m_widestKey == key) || (m_widestSearch && m_widestSearch->key == key))
        return;
    std::shared_ptr<TextMeasure> measure = m_measure->clone();
    if (!measure)
        return; // found when asked, with this measure
    m_widestSearch.reset(); // waits for one under way: it reads the text
    m_widestSearch = WidestSearch{
        key, std::async(std::launch::async, [b, size, measure] { return widestLine(b, size, *measure); })};
}

int32_t ReadingEngine::widestFormattedLine()
{
    int32_t size = 0;
    const auto* b = reinterpret_cast<const unsigned char*>(text().bufferAndSize(size));
    if (!b || size <= 0)
        return 0;
    const WidestKey key = widestKey();
    if (m_widestKey && *m_widestKey == key)
        return m_widest;
    if (m_widestSearch && m_widestSearch->key == key)
        m_widest = m_widestSearch->widest.get();
    else
        m_widest = widestLine(b, size, *m_measure);
    m_widestSearch.reset();
    m_widestKey = key;
    return m_widest;
}

// ---------------------------------------------------------------- replay states made ahead

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

// Lays the text out from its start, block after block, exactly as the
// highlight replay does, on an engine of its own (its own measure, reading
// the owner's text), and keeps the layout state every few blocks.
class ReadingEngine::ReplayWorker {
public:
    ReplayWorker(const ReadingEngine& owner, const ReplayKey& key, std::unique_ptr<TextMeasure> measure,
                 int32_t stride)
        : key(key)
    {
        auto engine = std::make_unique<ReadingEngine>(std::move(measure));
        engine->m_backgroundReplay = false;
        engine->m_options = owner.m_options;
        engine->m_font = owner.m_font; // the measure has its font already
        engine->setViewSize(owner.m_boundsWidth, owner.m_boundsHeight);
        int32_t size = 0;
        const char* data = owner.m_textdata->bufferAndSize(size);
        engine->text().viewDataWithSize(data, size);
        m_thread = std::thread([this, e = std::move(engine), stride]() mutable { run(*e, stride); });
    }
    ~ReplayWorker()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }

    // The last kept state that is usable and lies past index.
    void latest(const std::function<bool(int32_t, const LayoutState&)>& usable, int32_t& index, LayoutState& state)
    {
        const std::lock_guard lock(m_mutex);
        for (auto it = m_states.rbegin(); it != m_states.rend() && it->first > index; ++it) {
            if (usable(it->first, it->second)) {
                index = it->first;
                state = it->second;
                return;
            }
        }
    }
    void wait()
    {
        std::unique_lock lock(m_mutex);
        m_finished.wait(lock, [this] { return m_done; });
    }

    const ReplayKey key;

private:
    void run(ReadingEngine& e, int32_t stride)
    {
        // Block 0 and what follows as the replay lays them out.
        e.reset();
        e.text().setPosition(0);
        int32_t letters = 0;
        e.refreshDisplayNumChars(letters);
        BurstCounts counts;
        int32_t delay = 0;
        for (int32_t index = 1; !m_stop; ++index) {
            if (e.displayTextBurstDelayCountNumCharsResetLine(counts, delay, letters, false) == 0)
                break;
            if (index % stride == 0) {
                LayoutState s = e.saveLayoutState(letters);
                const std::lock_guard lock(m_mutex);
                m_states.emplace_back(index, std::move(s));
            }
        }
        const std::lock_guard lock(m_mutex);
        m_done = true;
        m_finished.notify_all();
    }

    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_done = false;
    std::vector<std::pair<int32_t, LayoutState>> m_states;
    std::thread m_thread;
};

void ReadingEngine::WorkerDeleter::operator()(ReplayWorker* worker) const { delete worker; }

void ReadingEngine::ensureReplayStates()
{
    if (!m_backgroundReplay || !m_textdata || !isHighlightOpt(m_options.displayMode.modeOpt))
        return;
    const ReplayKey key = replayKey();
    if (m_worker && m_worker->key == key)
        return;
    m_worker.reset();
    if (auto measure = m_measure->clone())
        m_worker.reset(new ReplayWorker(*this, key, std::move(measure), m_aheadStride));
}

void ReadingEngine::latestStateAhead(const ReplayKey& key,
                                     const std::function<bool(int32_t, const LayoutState&)>& usable, int32_t& index,
                                     LayoutState& state)
{
    if (m_worker && m_worker->key == key)
        m_worker->latest(usable, index, state);
}

void ReadingEngine::setBackgroundReplay(bool on)
{
    m_backgroundReplay = on;
    if (!on)
        m_worker.reset();
}

bool ReadingEngine::waitForReplayStates()
{
    ensureReplayStates();
    if (!m_worker)
        return false;
    m_worker->wait();
    return true;
}

void ReadingEngine::setLongWorkHandler(std::function<bool(int64_t, int64_t)> handler, int64_t quietUs)
{
    m_longWork = std::move(handler);
    m_longWorkQuietUs = quietUs;
}

void ReadingEngine::setReplayStridesForTesting(int32_t own, int32_t ahead)
{
    m_replayStride = std::max(own, 1);
    m_aheadStride = std::max(ahead, 1);
    m_worker.reset();
    m_replayStates.clear();
}

bool ReadingEngine::longWorkGoesOn(int32_t target)
{
    // A replay that takes a moment tells the handler now and then.
    ++m_replayBlocks;
    if (!m_longWork || (m_replayBlocks & 63) != 0)
        return true;
    const int64_t now = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    if (m_replayStartedUs == 0)
        m_replayStartedUs = now;
    if (now - m_replayStartedUs < m_longWorkQuietUs)
        return true;
    m_longWorkTold = true;
    return m_longWork(text().current(), std::max(target, 1));
}
