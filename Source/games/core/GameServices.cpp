/*
 * Supplies the real services a game runs on, and a tick source that tests step by hand.
 * OwnedGameServices::complete() keeps what the caller passed, builds what is missing and hands
 * back raw pointers into its own members, so it must outlive the set it returned. Both tick
 * sources reach the game through the same fire().
 */
#include "games/core/GameServices.h"

#include <QTimer>

#include <algorithm>
#include <filesystem>

#include "foundation/base/ObjUtils.h"
#include "platform/Clock.h"
#include "platform/MediaModule.h"
#include "platform/PacingTimer.h"

namespace {

class TimerTickSource final : public TickSource {
public:
    TimerTickSource()
    {
        m_timer.setInterval(kTickMs);
        m_timer.setTimerType(Qt::PreciseTimer);
        // The lambda holds a bare this. That is sound because m_timer is a member: the connection
        // goes when the object does.
        QObject::connect(&m_timer, &QTimer::timeout, [this] { fire(); });
    }
    void start() override { m_timer.start(); }
    void stop() override { m_timer.stop(); }
    bool isRunning() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

class ClipSounds final : public GameSounds {
public:
    ClipSounds()
    {
        // Without an output device there is nothing to play to: stay silent
        // rather than have the effects wait on a device that never comes.
        if (!platform::media::hasAudioOutput())
            return;
        load(m_correct, "Clinkf.wav");
        load(m_incorrect, "Cybrclf.wav");
    }
    void play(Sound sound) override
    {
        const std::unique_ptr<platform::media::SoundClip>& clip = sound == Sound::Correct ? m_correct : m_incorrect;
        if (clip)
            clip->play();
    }

private:
    static void load(std::unique_ptr<platform::media::SoundClip>& clip, const char* name)
    {
        const std::string path = ObjUtils::internalPath() + name;
        std::error_code ec;
        // The error_code form does not throw. A missing file leaves the clip null, which play()
        // takes as silence.
        if (!std::filesystem::is_regular_file(path, ec))
            return;
        clip = platform::media::api()->loadSoundClip(path);
    }

    std::unique_ptr<platform::media::SoundClip> m_correct;
    std::unique_ptr<platform::media::SoundClip> m_incorrect;
};

} // namespace

std::unique_ptr<TickSource> TickSource::createTimer() { return std::make_unique<TimerTickSource>(); }

void FakeTickSource::start()
{
    // A second start keeps the running grid; restarting it would shift the moments of later ticks.
    if (m_running)
        return;
    m_running = true;
    m_nextUs = m_clock.now_us + int64_t(kTickMs) * 1000;
}

bool FakeTickSource::tick()
{
    if (!m_running)
        return false;
    // If a tick is due at 50000 and the clock already reads 120000, the clock stays and the next
    // tick is due at 100000, so late ticks catch up along the grid.
    m_clock.now_us = std::max(m_clock.now_us, m_nextUs);
    // Moved on before fire(), so a handler that stops and restarts the source sets a new grid that
    // is not then overwritten.
    m_nextUs += int64_t(kTickMs) * 1000;
    fire();
    return true;
}

int FakeTickSource::ticks(int n)
{
    int fired = 0;
    // Ends early when a handler stops the source.
    for (int i = 0; i < n && tick(); ++i)
        ++fired;
    return fired;
}

std::unique_ptr<GameSounds> GameSounds::createDefault() { return std::make_unique<ClipSounds>(); }

// Defined here because the header only forward-declares PacingTimer, and unique_ptr needs the
// whole type to destroy it.
OwnedGameServices::OwnedGameServices() = default;
OwnedGameServices::~OwnedGameServices() = default;

GameServices OwnedGameServices::complete(GameServices given)
{
    // Must come first: the flash timer below is built on given.clock.
    if (!given.clock)
        given.clock = &platform::Clock::instance();
    if (!given.ticks) {
        ticks = TickSource::createTimer();
        given.ticks = ticks.get();
    }
    if (!given.flashTimer) {
        flashTimer = platform::PacingTimer::createPrecise(given.clock);
        given.flashTimer = flashTimer.get();
    }
    if (!given.random) {
        random = std::make_unique<RandomSource>();
        given.random = random.get();
    }
    if (!given.sounds) {
        sounds = GameSounds::createDefault();
        given.sounds = sounds.get();
    }
    return given;
}

// ---------------------------------------------------------------- random source

uint16_t RandomSource::drawOtherThan(uint32_t modulo, std::initializer_list<uint16_t> taken)
{
    // Ends only if taken leaves at least one value below modulo free.
    for (;;) {
        const auto n = static_cast<uint16_t>(below(modulo));
        if (std::find(taken.begin(), taken.end(), n) == taken.end())
            return n;
    }
}

void RandomSource::scramble4(uint16_t& a, uint16_t& b, uint16_t& c, uint16_t& d)
{
    a = drawOtherThan(4, {});
    b = drawOtherThan(4, {a});
    c = drawOtherThan(4, {a, b});
    // 0 + 1 + 2 + 3 is 6, so draws of 2, 0 and 3 leave 1.
    d = static_cast<uint16_t>(6 - a - b - c); // the one value left of 0 to 3
}
