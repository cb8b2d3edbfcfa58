/*
 * Drives a speech backend and derives the position from playback time, not from how far synthesis
 * has got. speak starts an utterance under a new generation number; the backend, possibly on its
 * own thread, reports words, samples and the end, which are kept under m_mutex, and wake brings
 * control back to this object's thread. There pump lets update take the words now due and schedule
 * sets the timer for the next. Time comes from the audio sink while one is open and otherwise from
 * the clock. Reports carrying an old generation are refused.
 */
#include "platform/SpeechSynth.h"


#include <algorithm>

#include "platform/Clock.h"
#include "platform/MacRoman.h"
#include "platform/MediaModule.h"

namespace platform {
namespace {

// While audio plays, synthesis may run this far ahead of the sink before the
// backend's thread waits, so a whole book is not held as sound.
constexpr int64_t kAheadSeconds = 3;
// A sink that stops taking data still ends the run this long after its audio
// should have played out.
constexpr int64_t kStalledSinkSlackUs = 3'000'000;
constexpr int kFeedIntervalMs = 20;

} // namespace

SpeechSynth::SpeechSynth(std::unique_ptr<SpeechBackend> backend, Clock* clock, Audio audio)
    : m_backend(std::move(backend)), m_clock(clock ? clock : &Clock::instance())
{
    m_wakeTimer.setSingleShot(true);
    m_wakeTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_wakeTimer, &QTimer::timeout, this, &SpeechSynth::pump);
    m_feedTimer.setInterval(kFeedIntervalMs);
    connect(&m_feedTimer, &QTimer::timeout, this, &SpeechSynth::feedAudio);

    if (m_backend && m_backend->open(this)) {
        m_mute = false;
        m_voices = m_backend->voices();
        m_voice = m_backend->defaultVoice();
        // A default beyond the list becomes -1, with which speak leaves the backend's own voice
        // alone.
        if (m_voice >= static_cast<int>(m_voices.size()))
            m_voice = -1;
        // A backend with a sample rate of 0 makes no sound, so its words are timed by the clock.
        m_audioWanted = audio == Audio::Auto && m_backend->sampleRate() > 0 && media::hasAudioOutput();
    }
}

SpeechSynth::~SpeechSynth()
{
    stop();
}

void SpeechSynth::selectVoice(int index)
{
    if (index < 0 || index >= static_cast<int>(m_voices.size()))
        return;
    m_voice = index;
    // Takes effect at the next speak; the utterance under way keeps its voice. The rate works the
    // same way.
    m_voiceApplied = false;
}

void SpeechSynth::setRate(int wordsPerMinute)
{
    m_rate = wordsPerMinute;
    m_rateApplied = false;
}

void SpeechSynth::speak(const unsigned char* macRoman, size_t length)
{
    stop();
    if (!macRoman)
        length = 0;
    // One code point per byte keeps character positions equal to byte offsets;
    // a NUL would end the text early, so it is spoken as a blank.
    std::string bytes(reinterpret_cast<const char*>(macRoman), length);
    std::replace(bytes.begin(), bytes.end(), '\0', ' ');
    const std::string utf8 = MacRoman::toUtf8(bytes);

    uint32_t generation;
    {
        std::lock_guard lock(m_mutex);
        generation = ++m_generation;
        // When the counter wraps, 0 is passed over, so no utterance is spoken under generation 0.
        if (generation == 0)
            generation = ++m_generation;
        // Cleared under the same lock that changes the generation, so no late report of the old
        // utterance can slip in between.
        m_words.clear();
        m_pcm.clear();
        m_ended = false;
        m_durationUs = 0;
        m_length = length;
    }
    m_position = 0;
    m_done = false;
    // Done at once, so a caller that waits for the end does not wait forever.
    if (m_mute) {
        m_done = true;
        return;
    }
    if (!m_voiceApplied && m_voice >= 0)
        m_backend->setVoice(m_voices[static_cast<size_t>(m_voice)]);
    m_voiceApplied = true;
    if (!m_rateApplied)
        m_backend->setRate(m_rate);
    m_rateApplied = true;

    // All of this state stands before the backend is called, because it may report words, or even
    // the end, from inside its speak.
    m_running = true;
    m_backendBusy = true;
    m_startUs = m_clock->microseconds();
    // Comes before the backend's speak, since samples that arrive while m_throttle is off are not
    // kept.
    if (m_audioWanted && !startAudio()) {
        stopAudio();
        m_audioWanted = false; // the device refused; the clock stands in from now on
    }
    // A refusal is treated as an end after 0 microseconds, so done and progressed come about in
    // the usual way.
    if (!m_backend->speak(utf8, generation))
        speechEnded(generation, 0);
    schedule();
}

void SpeechSynth::stop()
{
    m_running = false;
    m_done = true;
    // Stays set after an utterance has played out, since update clears only m_running; the next
    // stop then still cancels the backend and closes the sink.
    if (!m_backendBusy)
        return;
    m_backendBusy = false;
    {
        std::lock_guard lock(m_mutex);
        ++m_generation; // every later report of the old utterance is refused
        m_words.clear();
        m_pcm.clear();
        m_throttle = false;
    }
    // A backend thread waiting for room must run on, or cancelling would wait for it.
    m_room.notify_all();
    m_backend->cancel();
    stopAudio();
    m_wakeTimer.stop();
}

int64_t SpeechSynth::playbackUs()
{
    if (m_sink)
        return m_sink->playedUs();
    return m_clock->microseconds() - m_startUs;
}

int64_t SpeechSynth::durationUs()
{
    std::lock_guard lock(m_mutex);
    return m_ended ? m_durationUs : 0;
}

void SpeechSynth::update()
{
    if (!m_running)
        return;
    const int64_t now = playbackUs();
    bool end = false;
    {
        std::lock_guard lock(m_mutex);
        // Several words may be due at once: with words at 0, 342,857 and 685,714 and now at
        // 400,000, the first two are taken and the second gives the position. The maximum keeps it
        // from moving back.
        while (!m_words.empty() && m_words.front().audioUs <= now) {
            m_position = std::max(m_position, m_words.front().offset);
            m_words.pop_front();
        }
        if (m_ended) {
            end = now >= m_durationUs;
            // With a sink the queue must also be empty. If played time stalls, the clock decides:
            // audio of 2 s ends at the latest 5 s after the start, once the queue is empty.
            if (m_sink)
                end = m_pcm.empty() &&
                      (end || m_clock->microseconds() - m_startUs >= m_durationUs + kStalledSinkSlackUs);
        }
    }
    if (end) {
        m_running = false;
        m_done = true;
        // The sink plays out what it holds; the next start or stop closes it.
        m_feedTimer.stop();
        m_wakeTimer.stop();
    }
}

uint32_t SpeechSynth::position()
{
    // Asking takes due words without emitting progressed, and a later pump sees no change for
    // them.
    update();
    return m_position;
}

bool SpeechSynth::done()
{
    update();
    return m_done;
}

void SpeechSynth::resetPosition()
{
    // Words still queued move it on again.
    m_position = 0;
}

void SpeechSynth::setDone(bool done)
{
    m_done = done;
}

bool SpeechSynth::speechWord(uint32_t generation, int64_t audioUs, uint32_t charIndex)
{
    {
        std::lock_guard lock(m_mutex);
        if (generation != m_generation)
            return false;
        // Clamped to the text: with a length of 5, an index of 7 becomes 4.
        uint32_t offset = charIndex;
        if (m_length == 0)
            offset = 0;
        else if (offset >= m_length)
            offset = static_cast<uint32_t>(m_length - 1);
        m_words.push_back({audioUs, offset});
    }
    // wake takes m_mutex itself, so the block above must have released it.
    wake();
    return true;
}

bool SpeechSynth::speechAudio(uint32_t generation, const int16_t* samples, size_t count)
{
    {
        std::unique_lock lock(m_mutex);
        if (generation != m_generation)
            return false;
        if (!m_throttle)
            return true; // no sound: only the events count
        // Three seconds of samples, 66,150 at a rate of 22,050. The size is checked before adding,
        // so one block may carry the queue past the limit.
        const size_t limit = static_cast<size_t>(m_backend->sampleRate()) * kAheadSeconds;
        m_room.wait(lock, [&] { return generation != m_generation || !m_throttle || m_pcm.size() < limit; });
        // The wait gives up the mutex, so the utterance may have been stopped meanwhile; without
        // this second look its samples would join the next one.
        if (generation != m_generation)
            return false;
        if (m_throttle)
            m_pcm.insert(m_pcm.end(), samples, samples + count);
    }
    return true;
}

void SpeechSynth::speechEnded(uint32_t generation, int64_t durationUs)
{
    {
        std::lock_guard lock(m_mutex);
        if (generation != m_generation)
            return;
        m_ended = true;
        m_durationUs = std::max<int64_t>(durationUs, 0);
    }
    wake();
}

void SpeechSynth::wake()
{
    {
        std::lock_guard lock(m_mutex);
        // Many reports in a row share one queued call.
        if (m_wakePending)
            return;
        m_wakePending = true;
    }
    QMetaObject::invokeMethod(
        this,
        [this] {
            {
                std::lock_guard lock(m_mutex);
                // Cleared before pump, so a report that arrives during it queues another call.
                m_wakePending = false;
            }
            pump();
        },
        Qt::QueuedConnection);
}

void SpeechSynth::pump()
{
    const uint32_t position = m_position;
    const bool done = m_done;
    const bool running = m_running;
    update();
    if (running && (position != m_position || done != m_done))
        emit progressed();
    // Runs after the signal, since a receiver may have called speak or stop; the timer then
    // follows the new state.
    schedule();
}

void SpeechSynth::schedule()
{
    if (!m_running) {
        m_wakeTimer.stop();
        return;
    }
    int64_t due = -1;
    {
        std::lock_guard lock(m_mutex);
        if (!m_words.empty())
            due = m_words.front().audioUs;
        else if (m_ended)
            due = m_durationUs;
    }
    if (due < 0) {
        m_wakeTimer.stop(); // the next report wakes us
        return;
    }
    const int64_t waitUs = std::max<int64_t>(due - playbackUs(), 0);
    // Rounded up to whole milliseconds, so 1,500 microseconds wait 2 ms and the timer does not aim
    // before the word is due. A wait cut off at a minute is simply scheduled again.
    m_wakeTimer.start(static_cast<int>(std::min<int64_t>((waitUs + 999) / 1000, 60'000)));
}

bool SpeechSynth::startAudio()
{
    const media::Api* module = media::api();
    m_sink = module ? module->openAudioOut(m_backend->sampleRate()) : nullptr;
    if (!m_sink)
        return false;
    {
        std::lock_guard lock(m_mutex);
        m_throttle = true;
    }
    m_feedTimer.start();
    return true;
}

void SpeechSynth::stopAudio()
{
    m_feedTimer.stop();
    {
        std::lock_guard lock(m_mutex);
        // Turned off before the wake-up, or a backend thread waiting for room could go back to
        // sleep.
        m_throttle = false;
        m_pcm.clear();
    }
    m_room.notify_all();
    m_sink.reset();
}

void SpeechSynth::feedAudio()
{
    if (!m_sink)
        return;
    if (m_sink->failed()) {
        // The device failed mid-run: carry on with the clock from what was played.
        const int64_t played = m_sink->playedUs();
        stopAudio();
        m_audioWanted = false;
        // Moves the start back by what was heard: after 2 s played, playbackUs goes on from 2 s.
        // The played time is read before stopAudio destroys the sink.
        m_startUs = m_clock->microseconds() - played;
        pump();
        return;
    }
    std::vector<int16_t> chunk;
    {
        std::lock_guard lock(m_mutex);
        // Takes no more than the sink has room for; the rest waits for the next tick. The write
        // happens outside the lock, so reports are not held up by the device.
        const size_t n = std::min(m_sink->room(), m_pcm.size());
        chunk.assign(m_pcm.begin(), m_pcm.begin() + static_cast<std::ptrdiff_t>(n));
        m_pcm.erase(m_pcm.begin(), m_pcm.begin() + static_cast<std::ptrdiff_t>(n));
    }
    m_room.notify_all();
    if (!chunk.empty())
        m_sink->write(chunk.data(), chunk.size());
    pump();
}

namespace {

// Without the media module: a synthesizer that never opens.
class MuteBackend final : public SpeechBackend {
public:
    // Leaves SpeechSynth mute, whose speak then returns before it reaches the backend.
    bool open(SpeechEventSink*) override { return false; }
    int sampleRate() const override { return 0; }
    std::vector<SpeechVoice> voices() override { return {}; }
    int defaultVoice() override { return -1; }
    bool setVoice(const SpeechVoice&) override { return false; }
    void setRate(int) override {}
    bool speak(const std::string&, uint32_t) override { return false; }
    void cancel() override {}
};

} // namespace

std::unique_ptr<SpeechBackend> makeEspeakBackend()
{
    const media::Api* module = media::api();
    // Falls back both when there is no module and when the module gives no backend, so the result
    // is never null.
    if (std::unique_ptr<SpeechBackend> backend = module ? module->espeakBackend() : nullptr)
        return backend;
    return std::make_unique<MuteBackend>();
}

} // namespace platform
