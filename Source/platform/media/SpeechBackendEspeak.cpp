/*
 * Runs the process-wide espeak-ng engine as a SpeechBackend and turns its callbacks into
 * SpeechEventSink calls. open starts the engine, collects the voices and makes its sink the
 * receiver; speak then hands over text with the generation attached as user data. On the engine's
 * own thread synthCallback recovers that generation and passes words, samples and the end to
 * g_sink. That pointer is atomic because both threads use it, while g_sampleRate is written once,
 * before anything is synthesised. open must have succeeded before speak is called.
 */
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/SpeechSynth.h"

namespace platform::media {
namespace {

// espeak-ng is one engine per process with one callback: the backend that
// opened last receives its reports.
std::atomic<SpeechEventSink*> g_sink{nullptr};
int g_sampleRate = 0;

constexpr int32_t kIdAmerican = 201;
constexpr int32_t kIdBritish = 200;
constexpr size_t kMaxVoiceName = 63;

// A stable id for a voice file, kept clear of the two fixed ids.
int32_t voiceIdFor(const std::string& identifier)
{
    if (identifier == "gmw/en-US")
        return kIdAmerican;
    if (identifier == "gmw/en")
        return kIdBritish;
    // The id depends on the identifier alone, so it stays the same when the voice list changes its
    // order. The remainder is at most 2147482623, so with 1000 added the largest id is 2147483623,
    // which still fits a positive int32_t.
    uint32_t h = 2166136261u; // FNV-1a
    for (unsigned char c : identifier) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int32_t>(1000 + h % 0x7FFFFC00u);
}

// Cut to at most 63 bytes without splitting a UTF-8 sequence.
std::string voiceName(const char* name)
{
    std::string s = name ? name : "";
    if (s.size() > kMaxVoiceName) {
        // s[n] is the first byte to be dropped. While it is a continuation byte the cut would
        // split a character, so it moves back: with a two-byte character at 62 and 63, n goes from
        // 63 to 62 and the whole character is left out.
        size_t n = kMaxVoiceName;
        while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
            --n;
        s.resize(n);
    }
    return s;
}

// Runs on espeak's thread. Only this thread touches the running totals.
int synthCallback(short* wav, int numSamples, espeak_EVENT* events)
{
    static unsigned int s_utterance = 0;
    static int64_t s_samples = 0;

    // Read once, so one call reports to one sink even if g_sink changes meanwhile. Returning 1
    // tells espeak-ng to stop synthesising.
    SpeechEventSink* sink = g_sink.load();
    if (!sink || !events)
        return 1;
    const auto generation = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(events->user_data));
    // One utterance arrives in many calls; a new identifier marks the next one, whose samples are
    // counted from zero.
    if (events->unique_identifier != s_utterance) {
        s_utterance = events->unique_identifier;
        s_samples = 0;
    }
    bool ended = false;
    for (espeak_EVENT* e = events; e->type != espeakEVENT_LIST_TERMINATED; ++e) {
        // Position 0 is skipped, since subtracting 1 would wrap to a huge offset. audio_position
        // is in milliseconds: 250 is reported as 250000 microseconds.
        if (e->type == espeakEVENT_WORD && e->text_position > 0) {
            // text_position counts characters from 1.
            if (!sink->speechWord(generation, int64_t(e->audio_position) * 1000,
                                  static_cast<uint32_t>(e->text_position - 1)))
                return 1;
        } else if (e->type == espeakEVENT_MSG_TERMINATED) {
            // Only noted here, because the same call may still carry samples that belong in the
            // duration.
            ended = true;
        }
    }
    if (wav && numSamples > 0) {
        s_samples += numSamples;
        if (!sink->speechAudio(generation, wav, static_cast<size_t>(numSamples)))
            return 1;
    }
    // At 22050 samples per second, 44100 samples give 2000000 microseconds.
    if (ended && g_sampleRate > 0)
        sink->speechEnded(generation, s_samples * 1'000'000 / g_sampleRate);
    return 0;
}

class EspeakBackend : public SpeechBackend {
public:
    ~EspeakBackend() override
    {
        // m_sink is set only by a successful open, so without one the engine is left alone. The
        // exchange clears g_sink only if it is still ours; a backend opened later keeps its
        // reports.
        if (m_sink) {
            espeak_Cancel();
            SpeechEventSink* mine = m_sink;
            g_sink.compare_exchange_strong(mine, nullptr);
        }
    }

    bool open(SpeechEventSink* sink) override
    {
        static std::once_flag once;
        std::call_once(once, [] {
            // The outcome is remembered in g_sampleRate: after a failure every later open returns
            // false without another try. The flag keeps espeak-ng from ending the process when its
            // data is missing.
            const int rate = espeak_Initialize(AUDIO_OUTPUT_RETRIEVAL, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
            if (rate > 0) {
                g_sampleRate = rate;
                espeak_SetSynthCallback(&synthCallback);
            }
        });
        if (g_sampleRate <= 0)
            return false;
        if (const espeak_VOICE** list = espeak_ListVoices(nullptr)) {
            for (; *list; ++list) {
                const espeak_VOICE* v = *list;
                const std::string identifier = v->identifier ? v->identifier : "";
                // mbrola voices need a program that is not there.
                if (identifier.empty() || identifier.rfind("mb/", 0) == 0 || !v->name)
                    continue;
                SpeechVoice voice;
                voice.id = voiceIdFor(identifier);
                voice.name = voiceName(v->name);
                voice.identifier = identifier;
                m_voices.push_back(std::move(voice));
            }
        }
        if (m_voices.empty())
            return false;
        // Speech still running for an earlier backend must end before the switch, or its reports
        // would reach the new sink.
        espeak_Cancel();
        m_sink = sink;
        g_sink.store(sink);
        return true;
    }

    int sampleRate() const override { return g_sampleRate; }

    std::vector<SpeechVoice> voices() override { return m_voices; }

    int defaultVoice() override
    {
        int british = -1;
        for (size_t i = 0; i < m_voices.size(); ++i) {
            if (m_voices[i].id == kIdAmerican)
                return static_cast<int>(i);
            if (m_voices[i].id == kIdBritish && british < 0)
                british = static_cast<int>(i);
        }
        // Without either fixed id the first voice serves; index 0 exists because open refuses an
        // empty list.
        return british >= 0 ? british : 0;
    }

    bool setVoice(const SpeechVoice& voice) override
    {
        // Names are unique among espeak-ng's voices.
        return espeak_SetVoiceByName(voice.name.c_str()) == EE_OK;
    }

    void setRate(int wordsPerMinute) override
    {
        // The last argument 0 makes the rate absolute rather than an addition to the current one.
        espeak_SetParameter(espeakRATE, std::max(wordsPerMinute, 1), 0);
    }

    bool speak(const std::string& utf8, uint32_t generation) override
    {
        // Another backend may have opened since, so the reports are claimed again. The length
        // passed below includes the terminating zero.
        g_sink.store(m_sink);
        unsigned int uid = 0;
        void* tag = reinterpret_cast<void*>(static_cast<uintptr_t>(generation));
        return espeak_Synth(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, &uid, tag) ==
               EE_OK;
    }

    void cancel() override { espeak_Cancel(); }

private:
    SpeechEventSink* m_sink = nullptr;
    std::vector<SpeechVoice> m_voices;
};

} // namespace

std::unique_ptr<SpeechBackend> makeEspeak() { return std::make_unique<EspeakBackend>(); }

} // namespace platform::media
