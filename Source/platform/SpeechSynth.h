#pragma once
#include <QObject>
#include <QTimer>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class Clock;
namespace media {
class AudioOut;
}

// The four-character code "meow": the creator of every voice we offer, so the
// stored default pair keeps matching.
constexpr int32_t kVoiceCreatorMeow = 0x6D656F77;

struct SpeechVoice {
    int32_t creator = kVoiceCreatorMeow;
    int32_t id = 0;
    std::string name;       // UTF-8, at most 63 bytes
    std::string identifier; // the synthesizer's own name for it
};

// Where a backend reports an utterance. Calls may come from any thread; each
// carries the generation the utterance was started with. A false answer means
// that utterance was stopped: the backend abandons it.
class SpeechEventSink {
public:
    virtual ~SpeechEventSink() = default;
    // charIndex: 0-based character (= byte) offset in the spoken text;
    // audioUs: where that word starts in the utterance's audio.
    virtual bool speechWord(uint32_t generation, int64_t audioUs, uint32_t charIndex) = 0;
    // 16-bit mono samples at the backend's sample rate.
    virtual bool speechAudio(uint32_t generation, const int16_t* samples, size_t count) = 0;
    // Synthesis is over; durationUs is the length of all its audio.
    virtual void speechEnded(uint32_t generation, int64_t durationUs) = 0;
};

// A synthesizer. SpeechSynth calls it from the main thread only, and changes
// voice or rate only while nothing is being synthesised.
class SpeechBackend {
public:
    virtual ~SpeechBackend() = default;
    // false: the synthesizer is unusable ("mute").
    virtual bool open(SpeechEventSink* sink) = 0;
    // Samples per second of the audio it reports; 0 when it reports none.
    virtual int sampleRate() const = 0;
    // A stable order; may be empty.
    virtual std::vector<SpeechVoice> voices() = 0;
    // Index into voices() of the system's default voice, or -1.
    virtual int defaultVoice() = 0;
    virtual bool setVoice(const SpeechVoice& voice) = 0;
    virtual void setRate(int wordsPerMinute) = 0;
    // Starts an utterance of UTF-8 text. false: nothing will be reported for it.
    virtual bool speak(const std::string& utf8, uint32_t generation) = 0;
    // Abandons whatever is being synthesised; when it returns, no call for an
    // earlier utterance is running any more.
    virtual void cancel() = 0;
};

// The espeak-ng synthesizer (retrieval mode: audio and events come to us),
// from the media module; mute without it.
std::unique_ptr<SpeechBackend> makeEspeakBackend();

// One speech channel: a backend, the chosen voice and rate, and the published
// progress of the current utterance (the offset of the word being heard and
// whether speech is done). Events are released against a playback clock: the
// audio sink's played time when the machine has an output device, else the
// clock since the start, so a run advances and ends the same way without
// sound. Main thread only, apart from the sink calls of the backend.
class SpeechSynth : public QObject, private SpeechEventSink {
    Q_OBJECT
public:
    enum class Audio { Auto, Silent };

    // clock: nullptr means Clock::instance().
    explicit SpeechSynth(std::unique_ptr<SpeechBackend> backend, Clock* clock = nullptr, Audio audio = Audio::Auto);
    ~SpeechSynth() override;

    bool isMute() const { return m_mute; }
    const std::vector<SpeechVoice>& voices() const { return m_voices; }
    int currentVoice() const { return m_voice; } // index into voices(), -1 for none
    void selectVoice(int index);                 // out of range: the voice stays
    int rate() const { return m_rate; }
    void setRate(int wordsPerMinute);           // used from the next utterance on

    // Speaks Mac Roman text; a run already speaking is stopped first. The bytes
    // are converted (copied) here, so the caller's buffer may go at once. A mute
    // channel is done at once.
    void speak(const unsigned char* macRoman, size_t length);
    // Done at once; whatever the stopped utterance still reports is dropped.
    void stop();

    // Releases what the playback clock has reached. The getters call it.
    void update();
    // Highest word offset heard in the current utterance since the last reset.
    uint32_t position();
    bool done();
    void resetPosition();
    void setDone(bool done);
    // Audio played of the current utterance.
    int64_t playbackUs();
    // Length of the current utterance's audio; 0 until synthesis has ended.
    int64_t durationUs();
    bool playsAudio() const { return m_sink != nullptr; }

signals:
    // Main thread: a word came due or speech ended.
    void progressed();

private:
    bool speechWord(uint32_t generation, int64_t audioUs, uint32_t charIndex) override;
    bool speechAudio(uint32_t generation, const int16_t* samples, size_t count) override;
    void speechEnded(uint32_t generation, int64_t durationUs) override;

    void wake();
    void pump();
    void schedule();
    bool startAudio();
    void stopAudio();
    void feedAudio();

    struct Word {
        int64_t audioUs;
        uint32_t offset;
    };

    std::unique_ptr<SpeechBackend> m_backend;
    Clock* m_clock;
    bool m_mute = true;
    bool m_audioWanted = false;
    std::vector<SpeechVoice> m_voices;
    int m_voice = -1;
    int m_rate = 175;
    bool m_voiceApplied = false;
    bool m_rateApplied = false;

    // Shared with the backend's thread (guarded by m_mutex).
    std::mutex m_mutex;
    std::condition_variable m_room;
    uint32_t m_generation = 0;
    std::deque<Word> m_words;
    std::deque<int16_t> m_pcm;
    bool m_ended = false;
    int64_t m_durationUs = 0;
    bool m_throttle = false;
    bool m_wakePending = false;
    size_t m_length = 0;

    // Main thread only.
    bool m_running = false;      // an utterance is being heard
    bool m_backendBusy = false;  // the backend may still be busy with it
    int64_t m_startUs = 0;
    uint32_t m_position = 0;
    bool m_done = true;
    QTimer m_wakeTimer;
    QTimer m_feedTimer;
    std::unique_ptr<media::AudioOut> m_sink;
};

} // namespace platform
