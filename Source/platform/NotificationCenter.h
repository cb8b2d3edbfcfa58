#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/StringMap.h"

namespace platform {

// What a notification carries: nothing, an integer, a flag or a string.
struct NoteObject {
    enum class Kind { None, Integer, Flag, String };
    Kind kind = Kind::None;
    int64_t integer = 0;
    bool flag = false;
    std::string string;

    // A flag reads as an integer 0/1 and an integer as a flag (non-zero), as
    // observers that read the other form expect.
    int64_t intValue() const { return kind == Kind::Flag ? (flag ? 1 : 0) : integer; }
    bool boolValue() const { return kind == Kind::Flag ? flag : integer != 0; }
    bool isNone() const { return kind == Kind::None; }
};

// The one notification center. Posting is synchronous: every observer runs to
// its end before post returns. Observers may be added or removed while a post
// runs; one added during a post is not called by it, one removed is not called
// after its removal.
class NotificationCenter {
public:
    using Handler = std::function<void(const NoteObject&)>;
    using Token = uint64_t;

    static NotificationCenter& instance();

    // owner lets a view remove all its observers at once.
    Token addObserver(std::string_view name, Handler handler, const void* owner = nullptr);
    void removeObserver(Token token);
    void removeObserversOf(const void* owner);
    void removeAll();

    void post(std::string_view name);
    void postInteger(std::string_view name, int64_t value);
    void postFlag(std::string_view name, bool value);
    void postString(std::string_view name, const std::string& value);
    void post(std::string_view name, const NoteObject& object);

    size_t observerCount(std::string_view name) const;

private:
    struct Entry {
        Token token;
        Handler handler;
        const void* owner;
        bool alive;
    };
    // Observers by name, each list in the order they were added. A post
    // touches only the observers of its own name.
    StringMap<std::vector<Entry>> m_byName;
    Token m_next = 1;
    int m_posting = 0;
    bool m_removed = false; // entries marked dead wait for compact()
    template <class Pred>
    void markDead(Pred pred);
    void compact();
};

} // namespace platform
