#include "NotificationCenter.h"

#include <algorithm>

namespace platform {

NotificationCenter& NotificationCenter::instance()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::Token NotificationCenter::addObserver(const std::string& name, Handler handler,
                                                          const void* owner)
{
    if (!handler)
        return 0; // nothing to call; removing token 0 is harmless
    Token t = m_next++;
    m_entries.push_back({t, name, std::move(handler), owner, true});
    return t;
}

void NotificationCenter::removeObserver(Token token)
{
    for (auto& e : m_entries)
        if (e.token == token)
            e.alive = false;
    compact();
}

void NotificationCenter::removeObserversOf(const void* owner)
{
    if (!owner)
        return;
    for (auto& e : m_entries)
        if (e.owner == owner)
            e.alive = false;
    compact();
}

void NotificationCenter::removeAll()
{
    for (auto& e : m_entries)
        e.alive = false;
    compact();
}

void NotificationCenter::compact()
{
    // Entries are only erased when no post is walking the list.
    if (m_posting == 0)
        std::erase_if(m_entries, [](const Entry& e) { return !e.alive; });
}

void NotificationCenter::post(const std::string& name, const NoteObject& object)
{
    // Tokens grow, so the observers present now are those with a token below this.
    const Token limit = m_next;
    // Decremented however the walk ends, so an observer that throws does not
    // leave removed entries in the list for good.
    struct Walk {
        NotificationCenter& c;
        explicit Walk(NotificationCenter& center) : c(center) { ++c.m_posting; }
        ~Walk()
        {
            --c.m_posting;
            c.compact();
        }
    } walk(*this);
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (!m_entries[i].alive || m_entries[i].token >= limit || m_entries[i].name != name)
            continue;
        Handler h = m_entries[i].handler; // the entry may move while it runs
        h(object);
    }
}

void NotificationCenter::post(const std::string& name) { post(name, NoteObject{}); }

void NotificationCenter::postInteger(const std::string& name, int64_t value)
{
    NoteObject o;
    o.kind = NoteObject::Kind::Integer;
    o.integer = value;
    post(name, o);
}

void NotificationCenter::postFlag(const std::string& name, bool value)
{
    NoteObject o;
    o.kind = NoteObject::Kind::Flag;
    o.flag = value;
    post(name, o);
}

void NotificationCenter::postString(const std::string& name, const std::string& value)
{
    NoteObject o;
    o.kind = NoteObject::Kind::String;
    o.string = value;
    post(name, o);
}

size_t NotificationCenter::observerCount(const std::string& name) const
{
    return std::count_if(m_entries.begin(), m_entries.end(),
                         [&](const Entry& e) { return e.alive && e.name == name; });
}

} // namespace platform
