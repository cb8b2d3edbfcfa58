/*
 * Turns text into timed word reports by arithmetic alone. speak stores an utterance made with the
 * voice and rate set before it, and deliver replays it to the sink given to open, either from
 * within speak or later by index.
 */
#include "platform/ScriptedSpeech.h"

#include <algorithm>

namespace platform {

std::vector<SpeechVoice> ScriptedSpeechBackend::standardVoices()
{
    return {
        {kVoiceCreatorMeow, 201, "English (America)", "en-US"},
        {kVoiceCreatorMeow, 200, "English (Great Britain)", "en-GB"},
        {kVoiceCreatorMeow, 4711, "German", "de"},
        {kOtherCreator, 201, "Other English", "other/en"},
    };
}

bool ScriptedSpeechBackend::open(SpeechEventSink* sink)
{
    m_sink = sink;
    return opens;
}

bool ScriptedSpeechBackend::setVoice(const SpeechVoice& voice)
{
    m_voice = voice.identifier;
    return true;
}

bool ScriptedSpeechBackend::speak(const std::string& utf8, uint32_t generation)
{
    Utterance u;
    u.generation = generation;
    u.utf8 = utf8;
    u.voice = m_voice;
    u.rate = m_rate;
    // At 175 words a minute a word lasts 342,857 microseconds; the lower bound of 1 avoids
    // dividing by zero.
    const int64_t perWordUs = 60'000'000 / std::max(m_rate, 1);
    uint32_t index = 0;
    bool inWord = false;
    for (unsigned char c : utf8) {
        // Continuation bytes are not counted, so the index is in code points: in "é a" the second
        // word is at 2, not 3.
        if ((c & 0xC0) == 0x80)
            continue; // inside a character
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        if (!blank && !inWord)
            u.words.push_back({static_cast<int64_t>(u.words.size()) * perWordUs, index});
        inWord = !blank;
        ++index;
    }
    u.durationUs = static_cast<int64_t>(u.words.size()) * perWordUs;
    m_utterances.push_back(std::move(u));
    if (deliverAtOnce)
        deliver(m_utterances.size() - 1);
    return true;
}

size_t ScriptedSpeechBackend::deliver(size_t index)
{
    if (!m_sink || index >= m_utterances.size())
        return 0;
    const Utterance& u = m_utterances[index];
    size_t taken = 0;
    for (const Word& w : u.words) {
        // After a refusal no end is reported either.
        if (!m_sink->speechWord(u.generation, w.audioUs, w.charIndex))
            return taken;
        ++taken;
    }
    m_sink->speechEnded(u.generation, u.durationUs);
    return taken;
}

} // namespace platform
