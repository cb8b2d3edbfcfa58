#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <random>

namespace platform {
class Clock;
class FakeClock;
class PacingTimer;
} // namespace platform

// What a game runs on besides its record: the state tick, the clock, the
// precise timer that ends a flash at its moment, the random source and the
// sounds. The panels make the real ones; tests hand in fakes and drive them.

// The game's state tick: every kTickMs while a game panel is open.
class TickSource {
public:
    static constexpr int kTickMs = 50;
    using Handler = std::function<void()>;

    virtual ~TickSource() = default;
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;

    // A repeating precise QTimer; it fires inside modal runs too.
    static std::unique_ptr<TickSource> createTimer();

protected:
    void fire()
    {
        if (m_handler)
            m_handler();
    }

private:
    Handler m_handler;
};

// Ticks when the test says so, on a grid of kTickMs from its start: a tick
// first moves the fake clock to its moment (never backwards).
class FakeTickSource final : public TickSource {
public:
    explicit FakeTickSource(platform::FakeClock& clock) : m_clock(clock) {}
    void start() override;
    void stop() override { m_running = false; }
    bool isRunning() const override { return m_running; }

    // The next tick (nothing when stopped); NO when stopped.
    bool tick();
    // n ticks; returns how many fired.
    int ticks(int n);
    int64_t nextTickUs() const { return m_nextUs; }

private:
    platform::FakeClock& m_clock;
    bool m_running = false;
    int64_t m_nextUs = 0;
};

// The random numbers of a game: seeded from the clock's tick count when a game
// view is initialised, as the games do; tests seed it themselves or script it.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void seed(uint32_t value) { m_engine.seed(value); }
    // A number from 0 to 2^31 - 1.
    virtual uint32_t next() { return static_cast<uint32_t>(m_engine() & 0x7FFFFFFF); }
    // next() modulo n (n > 0).
    uint32_t below(uint32_t n) { return next() % n; }
    // A number below modulo that is none of taken, drawn again until it is not.
    uint16_t drawOtherThan(uint32_t modulo, std::initializer_list<uint16_t> taken);
    // A random order of 0 to 3: three draws, each differing from those before,
    // and the one value left.
    void scramble4(uint16_t& a, uint16_t& b, uint16_t& c, uint16_t& d);

private:
    std::mt19937 m_engine{1};
};

// The right ("Clinkf") and wrong ("Cybrclf") sounds. Playing never waits.
class GameSounds {
public:
    enum class Sound { Correct, Incorrect };
    virtual ~GameSounds() = default;
    virtual void play(Sound sound) = 0;

    // The resources' WAV files through the media module (Qt Multimedia);
    // silent when the machine has no audio output or a file is missing.
    static std::unique_ptr<GameSounds> createDefault();
};

// Notes what was played.
class RecordingSounds final : public GameSounds {
public:
    int correct = 0;
    int incorrect = 0;
    void play(Sound sound) override { ++(sound == Sound::Correct ? correct : incorrect); }
};

// The services a game uses; none is owned here.
struct GameServices {
    platform::Clock* clock = nullptr;
    TickSource* ticks = nullptr;
    platform::PacingTimer* flashTimer = nullptr;
    RandomSource* random = nullptr;
    GameSounds* sounds = nullptr;
};

// A set of the real services, owned, for a panel that was handed none.
struct OwnedGameServices {
    OwnedGameServices();
    ~OwnedGameServices();

    std::unique_ptr<TickSource> ticks;
    std::unique_ptr<platform::PacingTimer> flashTimer;
    std::unique_ptr<RandomSource> random;
    std::unique_ptr<GameSounds> sounds;

    // Fills what given leaves empty with real services and returns the whole set.
    GameServices complete(GameServices given);
};
