#include "platform/PacingTimer.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

#include "platform/Clock.h"

namespace platform {
namespace {

// A timerfd on CLOCK_MONOTONIC, watched by the event loop. The due moment is
// taken relative to the given clock, then set as an absolute monotonic time,
// so a late arming does not add to the wait.
//
// Between the fd's expiry and the handler the kernel wakes the thread and the
// event loop dispatches: on a virtual machine a tenth of a millisecond or
// more, every time. The fd is set to expire that much early (the least delay
// of the recent wakes, so that a wake seldom comes before the moment), and a
// wake that does come early waits out the few microseconds left. With an
// early handler a far moment is woken twice: about a millisecond before, for
// that handler, and then for the moment itself.
class TimerFdPacingTimer final : public PacingTimer {
public:
    static constexpr int64_t kMostLeadUs = 500;
    static constexpr size_t kDelaysKept = 32;

    TimerFdPacingTimer(Clock& clock, int fd) : m_clock(clock), m_fd(fd), m_notifier(fd, QSocketNotifier::Read)
    {
        QObject::connect(&m_notifier, &QSocketNotifier::activated, [this] { expired(); });
    }
    ~TimerFdPacingTimer() override
    {
        m_notifier.setEnabled(false);
        ::close(m_fd);
    }

    void armAt(int64_t dueUs) override
    {
        const int64_t now = m_clock.microseconds();
        m_armed = true;
        m_due = dueUs;
        m_early = hasEarlyHandler() && dueUs - now >= kEarlyMinimumUs;
        ++m_armings;
        expireAt(now, lastExpiry(now) - (m_early ? kEarlyUs : 0));
    }
    void cancel() override
    {
        itimerspec setting{};
        timerfd_settime(m_fd, 0, &setting, nullptr);
        m_armed = false;
        m_early = false;
        ++m_armings;
    }
    bool isArmed() const override { return m_armed; }
    int64_t dueUs() const override { return m_due; }

private:
    // The expiry that wakes for the moment itself: early by the lead, never
    // before now.
    int64_t lastExpiry(int64_t now) const { return m_due - std::min(m_lead, std::max<int64_t>(0, m_due - now)); }

    // Sets the fd to expire at atUs on the clock's timeline (now at the
    // earliest), as an absolute monotonic time so a late arming does not
    // add to the wait.
    void expireAt(int64_t now, int64_t atUs)
    {
        atUs = std::max(now, atUs);
        timespec mono{};
        clock_gettime(CLOCK_MONOTONIC, &mono);
        const int64_t ns = int64_t(mono.tv_nsec) + (atUs - now) * 1000;
        itimerspec setting{};
        setting.it_value.tv_sec = mono.tv_sec + static_cast<time_t>(ns / 1000000000);
        setting.it_value.tv_nsec = static_cast<long>(ns % 1000000000);
        // A zero value would disarm; "now" is never zero on a running system.
        timerfd_settime(m_fd, TFD_TIMER_ABSTIME, &setting, nullptr);
        m_expiry = atUs;
    }

    void expired()
    {
        uint64_t expirations = 0;
        // Non-blocking: a cancel between expiry and this call leaves nothing to read.
        if (::read(m_fd, &expirations, sizeof expirations) != sizeof expirations || !m_armed)
            return;
        int64_t now = m_clock.microseconds();
        if (m_early) {
            m_early = false;
            const int64_t last = lastExpiry(now);
            if (now < last) {
                const uint64_t armings = m_armings;
                fireEarly();
                // The handler armed another moment or cancelled: that stands.
                if (m_armings != armings)
                    return;
                now = m_clock.microseconds();
                if (now < last) {
                    expireAt(now, last);
                    return;
                }
            }
            // Woken too late for a second sleep: on to the moment.
        } else {
            noteDelay(now - m_expiry);
        }
        while (now < m_due) {
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
            now = m_clock.microseconds();
        }
        m_armed = false;
        fire();
    }

    void noteDelay(int64_t delayUs)
    {
        m_delays[m_next] = std::clamp<int64_t>(delayUs, 0, kMostLeadUs);
        m_next = (m_next + 1) % kDelaysKept;
        m_count = std::min(m_count + 1, kDelaysKept);
        m_lead = *std::min_element(m_delays, m_delays + m_count);
    }

    Clock& m_clock;
    int m_fd;
    QSocketNotifier m_notifier;
    bool m_armed = false;
    bool m_early = false; // the next expiry is the early one
    uint64_t m_armings = 0;
    int64_t m_due = 0;
    int64_t m_expiry = 0;
    int64_t m_delays[kDelaysKept] = {};
    size_t m_next = 0;
    size_t m_count = 0;
    int64_t m_lead = 0;
};

// Without a timerfd: a precise QTimer (millisecond steps), re-armed when it
// comes early.
class QtPacingTimer final : public PacingTimer {
public:
    explicit QtPacingTimer(Clock& clock) : m_clock(clock)
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { expired(); });
    }

    void armAt(int64_t dueUs) override
    {
        m_armed = true;
        m_due = dueUs;
        start();
    }
    void cancel() override
    {
        m_timer.stop();
        m_armed = false;
    }
    bool isArmed() const override { return m_armed; }
    int64_t dueUs() const override { return m_due; }

private:
    void start()
    {
        const int64_t waitUs = std::max<int64_t>(0, m_due - m_clock.microseconds());
        m_timer.start(static_cast<int>(std::min<int64_t>((waitUs + 999) / 1000, 24 * 3600 * 1000)));
    }
    void expired()
    {
        if (!m_armed)
            return;
        if (m_clock.microseconds() < m_due) {
            start();
            return;
        }
        m_armed = false;
        fire();
    }

    Clock& m_clock;
    QTimer m_timer;
    bool m_armed = false;
    int64_t m_due = 0;
};

} // namespace

std::unique_ptr<PacingTimer> PacingTimer::createPrecise(Clock* clock)
{
    Clock& c = clock ? *clock : Clock::instance();
    const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd >= 0)
        return std::make_unique<TimerFdPacingTimer>(c, fd);
    return std::make_unique<QtPacingTimer>(c);
}

// ---------------------------------------------------------------- fake

void FakePacingTimer::armAt(int64_t dueUs)
{
    m_armed = true;
    m_due = dueUs;
    m_early = hasEarlyHandler() && dueUs - m_clock.now_us >= kEarlyMinimumUs;
    ++m_armCount;
}

bool FakePacingTimer::fireNext()
{
    if (!m_armed)
        return false;
    if (m_early) {
        m_early = false;
        m_clock.now_us = std::max(m_clock.now_us, m_due - kEarlyUs);
        const int armings = m_armCount;
        fireEarly();
        // As on the real timer, what the early handler armed or cancelled stands.
        if (!m_armed || m_armCount != armings)
            return true;
    }
    m_clock.now_us = std::max(m_clock.now_us, m_due);
    m_armed = false;
    fire();
    return true;
}

int FakePacingTimer::runUntil(int64_t untilUs)
{
    int fired = 0;
    // A handler that keeps arming for "now" would never let time pass; a
    // test then fails on what it expected instead of hanging.
    constexpr int kMostFirings = 10000000;
    while (m_armed && m_due <= untilUs && fired < kMostFirings) {
        fireNext();
        ++fired;
    }
    m_clock.now_us = std::max(m_clock.now_us, untilUs);
    return fired;
}

int FakePacingTimer::advanceMs(int64_t ms) { return runUntil(m_clock.now_us + ms * 1000); }

} // namespace platform
