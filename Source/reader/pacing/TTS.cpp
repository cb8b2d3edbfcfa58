/*
 * Runs one process-wide speech channel and lets a pacing run drive it through TtsPacingSpeech.
 * initSpeech builds the channel from the stored factory, clock and audio mode, and the other calls
 * forward to it once it exists. Without a channel a request to speak counts as finished at once,
 * so a waiting run can end. The channel's progress is passed on as speechProgress, which
 * setProgressHandler ties to a caller's function.
 */
#include "reader/pacing/TTS.h"

#include <algorithm>

#include <QCoreApplication>

namespace {

// The channel holds timers and perhaps an audio sink, which must go before the
// application object does.
void closeChannelAtExit()
{
    TTS::instance().resetForTesting();
}

} // namespace

TTS& TTS::instance()
{
    // Never deleted, so the exit routine registered here still finds the object when the
    // application object goes.
    static TTS* tts = [] {
        auto* t = new TTS; // lives for the process
        qAddPostRoutine(closeChannelAtExit);
        return t;
    }();
    return *tts;
}

TTS::TTS() : m_factory(platform::makeEspeakBackend) {}

void TTS::initSpeech()
{
    // The old channel is destroyed before the factory makes the next backend, so two are never
    // open together.
    m_channel.reset();
    m_channel = std::make_unique<platform::SpeechSynth>(m_factory(), m_clock, m_audio);
    connect(m_channel.get(), &platform::SpeechSynth::progressed, this, &TTS::speechProgress);
}

bool TTS::setVoiceCreatorAndID(int creator, int voiceID)
{
    if (!m_channel)
        return false;
    const auto& voices = m_channel->voices();
    for (size_t i = 0; i < voices.size(); ++i) {
        if (voices[i].creator == creator && voices[i].id == voiceID) {
            m_channel->selectVoice(static_cast<int>(i));
            return true;
        }
    }
    return false;
}

int TTS::speechRateForStep(int step)
{
    // Steps run 1 to 20; the options file may hold anything.
    step = std::clamp(step, 1, 20);
    // Step 18 gives 14 * 18 + 60 = 312 and step 19 gives 19 * 19 + 60 = 421; a stored 0 counts as
    // 1 and gives 74.
    return step < 19 ? 14 * step + 60 : step * step + 60;
}

void TTS::setSpeed(int step)
{
    if (m_channel)
        m_channel->setRate(speechRateForStep(step));
}

void TTS::startSpeakingWithBufferAndLength(const unsigned char* buffer, size_t length)
{
    if (!m_channel) {
        m_speechDone = true; // nothing will speak, so a waiting run must end
        return;
    }
    m_channel->speak(buffer, length);
}

void TTS::stopSpeaking()
{
    if (m_channel)
        m_channel->stop();
    m_speechDone = true;
}

uint32_t TTS::getBufferPos()
{
    return m_channel ? m_channel->position() : m_bufferPos;
}

void TTS::resetBufferPos()
{
    if (m_channel)
        m_channel->resetPosition();
    m_bufferPos = 0;
}

bool TTS::getSpeechDone()
{
    return m_channel ? m_channel->done() : m_speechDone;
}

void TTS::setSpeechDone(bool done)
{
    if (m_channel)
        m_channel->setDone(done);
    m_speechDone = done;
}

int TTS::countVoices() const
{
    return m_channel ? static_cast<int>(m_channel->voices().size()) : 0;
}

bool TTS::getIndVoice(int index, Voice* voice) const
{
    // Without a channel countVoices is 0, so any index is refused before m_channel is used below.
    if (index < 1 || index > countVoices() || !voice)
        return false;
    const platform::SpeechVoice& v = m_channel->voices()[static_cast<size_t>(index - 1)];
    voice->creator = v.creator;
    voice->voiceID = v.id;
    voice->name = v.name;
    return true;
}

void TTS::setBackendFactory(BackendFactory factory, platform::Clock* clock, platform::SpeechSynth::Audio audio)
{
    m_factory = factory ? std::move(factory) : BackendFactory(platform::makeEspeakBackend);
    m_clock = clock;
    m_audio = audio;
}

void TTS::resetForTesting()
{
    m_channel.reset();
    setBackendFactory(nullptr);
    m_bufferPos = 0;
    m_speechDone = true;
}

TtsPacingSpeech::~TtsPacingSpeech() { QObject::disconnect(m_progress); }

void TtsPacingSpeech::setProgressHandler(std::function<void()> handler)
{
    // The connection has no receiver object whose end would cut it, so it is cut here and in the
    // destructor; otherwise an old handler would go on being called.
    QObject::disconnect(m_progress);
    if (handler)
        m_progress = QObject::connect(&TTS::instance(), &TTS::speechProgress, std::move(handler));
}
