#pragma once
#include <QObject>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/SpeechSynth.h"
#include "reader/pacing/PacingLoop.h"

namespace platform {
class Clock;
}

// The process-wide speech service: one speech channel, its voice and rate,
// and the progress of the text being spoken (the offset of the word being
// heard and whether speech is done). Main thread only.
class TTS : public QObject {
    Q_OBJECT
public:
    struct Voice {
        int creator = 0;
        int voiceID = 0;
        std::string name; // UTF-8, at most 63 bytes
    };
    using BackendFactory = std::function<std::unique_ptr<platform::SpeechBackend>()>;

    static TTS& instance();

    // A fresh channel with the default voice and rate (each logon).
    void initSpeech();
    // The first installed voice with both values becomes the channel's voice;
    // without one the voice stays. Returns whether one matched.
    bool setVoiceCreatorAndID(int creator, int voiceID);
    // Words per minute of a speed step: 14 s + 60 below 19, else s * s + 60.
    static int speechRateForStep(int step);
    // Does nothing before initSpeech.
    void setSpeed(int step);
    // Speaks Mac Roman text. The bytes are copied at once, so the buffer may be
    // released or replaced afterwards. Without a channel speech is done at once.
    void startSpeakingWithBufferAndLength(const unsigned char* buffer, size_t length);
    // Done at once; late reports of the stopped text are dropped.
    void stopSpeaking();
    platform::SpeechSynth* getChannel() { return m_channel.get(); }

    // Offset in the spoken buffer of the last word heard.
    uint32_t getBufferPos();
    void resetBufferPos();
    bool getSpeechDone();
    void setSpeechDone(bool done);

    // Installed voices, numbered 1 to countVoices (none before initSpeech).
    int countVoices() const;
    bool getIndVoice(int index, Voice* voice) const;

    // The synthesizer, the playback clock and audio output of the channels that
    // initSpeech opens from now on (default: espeak-ng, the system clock, sound
    // when there is a device).
    void setBackendFactory(BackendFactory factory, platform::Clock* clock = nullptr,
                           platform::SpeechSynth::Audio audio = platform::SpeechSynth::Audio::Auto);
    // Closes the channel and restores the default synthesizer.
    void resetForTesting();

signals:
    // A word came due or speech ended; for readers that wait instead of polling.
    void speechProgress();

private:
    TTS();

    std::unique_ptr<platform::SpeechSynth> m_channel;
    BackendFactory m_factory;
    platform::Clock* m_clock = nullptr;
    platform::SpeechSynth::Audio m_audio = platform::SpeechSynth::Audio::Auto;
    // Kept here as well, so a run without a channel still reads as done.
    uint32_t m_bufferPos = 0;
    bool m_speechDone = true;
};

// The speech service as a pacing run uses it (the main window's loop, the
// screen test window).
class TtsPacingSpeech final : public PacingSpeech {
public:
    ~TtsPacingSpeech() override;
    void setSpeed(int step) override { TTS::instance().setSpeed(step); }
    void setSpeechDone(bool done) override { TTS::instance().setSpeechDone(done); }
    void startSpeakingWithBufferAndLength(const unsigned char* buffer, size_t length) override
    {
        TTS::instance().startSpeakingWithBufferAndLength(buffer, length);
    }
    void stopSpeaking() override { TTS::instance().stopSpeaking(); }
    uint32_t getBufferPos() override { return TTS::instance().getBufferPos(); }
    void resetBufferPos() override { TTS::instance().resetBufferPos(); }
    bool getSpeechDone() override { return TTS::instance().getSpeechDone(); }
    void setProgressHandler(std::function<void()> handler) override;

private:
    QMetaObject::Connection m_progress;
};
