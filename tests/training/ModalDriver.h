#pragma once
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Plays a user through modal panels: each step waits until a panel of its
// type runs modally, then acts on it (clicks, types). Steps run in order from
// the event loops of the panels themselves.
class ModalDriver {
public:
    using Action = std::function<void(QWidget*)>;

    ModalDriver()
    {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    }
    ~ModalDriver() { m_timer.stop(); }

    template <class Panel>
    ModalDriver& when(std::function<void(Panel&)> action, const char* what)
    {
        m_steps.push_back({[](QWidget* w) { return qobject_cast<Panel*>(w) != nullptr && w->isVisible(); },
                           [action](QWidget* w) { action(*qobject_cast<Panel*>(w)); }, what});
        return *this;
    }
    void start() { m_timer.start(); }
    // Every step was taken.
    bool finished() const { return m_next == m_steps.size(); }
    std::string pending() const { return finished() ? std::string() : m_steps[m_next].what; }

private:
    struct Step {
        std::function<bool(QWidget*)> matches;
        Action act;
        std::string what;
    };
    void poll()
    {
        if (finished() || m_acting) {
            if (finished())
                m_timer.stop();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !m_steps[m_next].matches(modal))
            return;
        // A step may open a panel of its own (a message): it must not be taken again meanwhile.
        m_acting = true;
        const Step& step = m_steps[m_next++];
        step.act(modal);
        m_acting = false;
    }

    QTimer m_timer;
    std::vector<Step> m_steps;
    size_t m_next = 0;
    bool m_acting = false;
};
