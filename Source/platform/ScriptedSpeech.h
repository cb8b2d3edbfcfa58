#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/SpeechSynth.h"

namespace platform {

// A synthesizer for tests and machines without one: it reports one word per
// run of characters between blanks (space, tab, CR, LF), evenly spaced at the
// rate, and no sound. What it was asked to do is kept for inspection.
class ScriptedSpeechBackend : public SpeechBackend {
public:
    struct Word {
        int64_t audioUs;
        uint32_t charIndex;
    };
    struct Utterance {
        uint32_t generation = 0;
        std::string utf8;
        std::string voice; // identifier of the voice it was spoken with
        int rate = 0;
        std::vector<Word> words;
        int64_t durationUs = 0;
    };

    // Two English voices with the ids 201 and 200, one more under "meow" and
    // one under another creator with id 201.
    static std::vector<SpeechVoice> standardVoices();
    static constexpr int32_t kOtherCreator = 0x6170706C; // "appl"

    std::vector<SpeechVoice> voiceList = standardVoices();
    int defaultIndex = 0;
    bool opens = true;
    // false: reports wait for deliver(), as from a slow thread.
    bool deliverAtOnce = true;

    // Reports the utterance with that index now, whether or not it was stopped
    // since, and stops at the first refusal as a real synthesizer does. Returns
    // how many words were taken.
    size_t deliver(size_t index);
    const std::vector<Utterance>& utterances() const { return m_utterances; }
    int cancelCount() const { return m_cancels; }

    bool open(SpeechEventSink* sink) override;
    int sampleRate() const override { return 0; }
    std::vector<SpeechVoice> voices() override { return voiceList; }
    int defaultVoice() override { return defaultIndex; }
    bool setVoice(const SpeechVoice& voice) override;
    void setRate(int wordsPerMinute) override { m_rate = wordsPerMinute; }
    bool speak(const std::string& utf8, uint32_t generation) override;
    void cancel() override { ++m_cancels; }

private:
    SpeechEventSink* m_sink = nullptr;
    std::string m_voice;
    int m_rate = 175;
    int m_cancels = 0;
    std::vector<Utterance> m_utterances;
};

} // namespace platform
