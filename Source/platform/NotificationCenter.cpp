#include "platform/NotificationCenter.h"

#include <algorithm>

namespace platform {

NotificationCenter& NotificationCenter::instance()
{
    static NotificationCenter center;
    return center;
}

NotificationCenter::Token NotificationCenter::addObserver(std::string_view name, Handler handler, const void* owner)
{
    if (!handler)
        return 0; // nothing to call; removing token 0 is harmless
    Token t = m_next++;
    auto it = m_byName.find(name);
    if (it == m_byName.end())
        it = m_byName.emplace(std::string(name), std::vector<Entry>{}).first;
    it->second.push_back({t, std::move(handler), owner, true});
    return t;
}

template <class Pred>
void NotificationCenter::markDead(Pred pred)
{
    for (auto& [name, entries] : m_byName)
        for (auto& e : entries)
            if (e.alive && pred(e)) {
                e.alive = false;
                m_removed = true;
            }
    compact();
}

void NotificationCenter::removeObserver(Token token)
{
    markDead([token](const Entry& e) { return e.token == token; });
}

void NotificationCenter::removeObserversOf(const void* owner)
{
    if (!owner)
        return;
    markDead([owner](const Entry& e) { return e.owner == owner; });
}

void NotificationCenter::removeAll()
{
    markDead([](const Entry&) { return true; });
}

void NotificationCenter::compact()
{
    // Entries are only erased when no post is walking a list.
    if (m_posting != 0 || !m_removed)
        return;
    m_removed = false;
    for (auto it = m_byName.begin(); it != m_byName.end();) {
        std::erase_if(it->second, [](const Entry& e) { return !e.alive; });
        it = it->second.empty() ? m_byName.erase(it) : std::next(it);
    }
}

void NotificationCenter::post(std::string_view name, const NoteObject& object)
{
    const auto found = m_byName.find(name);
    if (found == m_byName.end())
        return;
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
    // The list stays where it is while the post walks it (nothing is erased
    // during a post, and map elements do not move), though it may grow.
    std::vector<Entry>& entries = found->second;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].alive || entries[i].token >= limit)
            continue;
        Handler h = entries[i].handler; // the entry may move while it runs
        h(object);
    }
}

void NotificationCenter::post(std::string_view name) { post(name, NoteObject{}); }

void NotificationCenter::postInteger(std::string_view name, int64_t value)
{
    NoteObject o;
    o.kind = NoteObject::Kind::Integer;
    o.integer = value;
    post(name, o);
}

void NotificationCenter::postFlag(std::string_view name, bool value)
{
    NoteObject o;
    o.kind = NoteObject::Kind::Flag;
    o.flag = value;
    post(name, o);
}

void NotificationCenter::postString(std::string_view name, const std::string& value)
{
    NoteObject o;
    o.kind = NoteObject::Kind::String;
    o.string = value;
    post(name, o);
}

size_t NotificationCenter::observerCount(std::string_view name) const
{
    const auto found = m_byName.find(name);
    if (found == m_byName.end())
        return 0;
    return std::count_if(found->second.begin(), found->second.end(), [](const Entry& e) { return e.alive; });
}

} // namespace platform
