/*
 * Exercises observer registration, posting and removal, with a fresh center for each test.
 * Handlers mostly write to a shared Log, and comparing the whole list checks who ran, in what
 * order and how often. The later tests change the observer list from inside a running post: a
 * removal takes effect at once, while an addition under the posted name waits for the next post.
 */
#include "platform/NotificationCenter.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using platform::NoteObject;
using platform::NotificationCenter;

namespace {

// Each observer appends its name to one log, so order and count show.
struct Log {
    std::vector<std::string> calls;
    // The handler holds a pointer to this Log and its own copy of the name, so the Log must stay
    // in place until the last post.
    NotificationCenter::Handler record(const std::string& who)
    {
        return [this, who](const NoteObject&) { calls.push_back(who); };
    }
};

TEST(NotificationCenter, DeliversSynchronouslyInOrderToObserversOfThatName)
{
    NotificationCenter c;
    Log log;
    c.addObserver("A", log.record("a1"));
    c.addObserver("B", log.record("b"));
    c.addObserver("A", log.record("a2"));

    c.post("A");
    // Every observer has run by the time post returns.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"a1", "a2"}));
    // Posting a name without observers is allowed and leaves the log at two entries.
    c.post("C");
    EXPECT_EQ(log.calls.size(), 2u);
}

TEST(NotificationCenter, CarriesNoneIntegerFlagAndString)
{
    NotificationCenter c;
    NoteObject got;
    c.addObserver("N", [&](const NoteObject& o) { got = o; });

    c.post("N");
    EXPECT_TRUE(got.isNone());
    EXPECT_FALSE(got.boolValue()); // none reads as NO
    EXPECT_EQ(got.intValue(), 0);

    c.postInteger("N", -1);
    EXPECT_EQ(got.kind, NoteObject::Kind::Integer);
    EXPECT_EQ(got.intValue(), -1);
    EXPECT_TRUE(got.boolValue());

    c.postFlag("N", true);
    EXPECT_EQ(got.kind, NoteObject::Kind::Flag);
    EXPECT_TRUE(got.boolValue());
    EXPECT_EQ(got.intValue(), 1);
    c.postFlag("N", false);
    EXPECT_FALSE(got.boolValue());

    // The byte 0x8E alone is not valid UTF-8, so this also shows that strings are carried byte for
    // byte.
    c.postString("N", "answer \x8E");
    EXPECT_EQ(got.kind, NoteObject::Kind::String);
    EXPECT_EQ(got.string, "answer \x8E");
}

TEST(NotificationCenter, ObserverRemovingItselfAndALaterOneDuringAPost)
{
    NotificationCenter c;
    Log log;
    // Captured by reference, because addObserver returns each token only after the handler that
    // uses it has been built.
    NotificationCenter::Token self = 0, later = 0;
    c.addObserver("P", log.record("first"));
    self = c.addObserver("P", [&](const NoteObject&) {
        log.calls.push_back("remover");
        c.removeObserver(self);
        c.removeObserver(later);
    });
    later = c.addObserver("P", log.record("later"));
    c.addObserver("P", log.record("last"));

    // "remover" drops itself while it runs and "later" before its turn, so "last" must still be
    // reached. Two of the four observers remain.
    c.post("P");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"first", "remover", "last"}));
    EXPECT_EQ(c.observerCount("P"), 2u);

    log.calls.clear();
    c.post("P");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"first", "last"}));
}

TEST(NotificationCenter, ObserverAddedDuringAPostWaitsForTheNextPost)
{
    NotificationCenter c;
    Log log;
    bool added = false;
    c.addObserver("P", [&](const NoteObject&) {
        log.calls.push_back("adder");
        // Without the flag the second post would add another fifty observers.
        if (!added) {
            added = true;
            // Enough new observers that the list has to grow while it is walked.
            for (int i = 0; i < 50; ++i)
                c.addObserver("P", log.record("new"));
        }
    });
    c.addObserver("P", log.record("old"));

    c.post("P");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"adder", "old"}));

    log.calls.clear();
    c.post("P");
    // One adder, one old and fifty new observers make 52, with the new ones behind "old" in order
    // of registration.
    EXPECT_EQ(log.calls.size(), 52u);
    EXPECT_EQ(log.calls[1], "old");
    EXPECT_EQ(log.calls.back(), "new");
}

TEST(NotificationCenter, NestedPostReachesObserversAddedBeforeIt)
{
    // A wizard posts a task from inside an observer; the task's observer may
    // have been registered earlier in the same outer post.
    NotificationCenter c;
    Log log;
    // "Inner" gets its observer before its own post begins, so the nested post calls it, and
    // finishes before the outer handler goes on.
    c.addObserver("Outer", [&](const NoteObject&) {
        c.addObserver("Inner", log.record("inner"));
        c.post("Inner");
        log.calls.push_back("outer done");
    });
    c.post("Outer");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"inner", "outer done"}));
}

TEST(NotificationCenter, RemoveObserversOfOwnerLeavesOthers)
{
    NotificationCenter c;
    Log log;
    // Only the addresses serve, as owner keys; the values are not read.
    int view = 0, strip = 0;
    c.addObserver("A", log.record("view A"), &view);
    c.addObserver("B", log.record("view B"), &view);
    c.addObserver("A", log.record("strip A"), &strip);
    c.addObserver("A", log.record("anonymous"));

    c.removeObserversOf(&view);
    // The "anonymous" observer, registered without an owner, must survive this call.
    c.removeObserversOf(nullptr); // no owner: removes nothing
    c.post("A");
    c.post("B");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"strip A", "anonymous"}));
    EXPECT_EQ(c.observerCount("B"), 0u);
}

TEST(NotificationCenter, OwnerRemovedDuringAPostIsNotCalledAfterwards)
{
    NotificationCenter c;
    Log log;
    int panel = 0;
    // "panel" is next in line when its owner is removed. Calling it anyway would run a handler
    // whose owner may already be gone.
    c.addObserver("A", [&](const NoteObject&) {
        log.calls.push_back("closer");
        c.removeObserversOf(&panel);
    });
    c.addObserver("A", log.record("panel"), &panel);
    c.post("A");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"closer"}));
}

} // namespace
