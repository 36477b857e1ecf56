/*
 * Checks that an Event calls its handlers in the order they were added and stays consistent when
 * they change the list during a raise. Removal takes effect at once, even for a handler still
 * waiting its turn, while an added handler first runs in the next raise. Copying an event does not
 * copy its handlers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Event.h"

using engine::Event;
using engine::EventHandle;

TEST(EventTest, RaisingWithNoHandlerDoesNothingAndHandlersRunInOrder) {
    Event<int> ev;
    ev.Raise(1);
    std::vector<std::string> seen;
    ev.Add([&](int v) { seen.push_back("a" + std::to_string(v)); });
    EventHandle b = ev.Add([&](int v) { seen.push_back("b" + std::to_string(v)); });
    ev.Raise(2);
    EXPECT_TRUE(ev.Remove(b));
    EXPECT_FALSE(ev.Remove(b));
    ev.Invoke(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"a2", "b2", "a3"}));
}

TEST(EventTest, HandlersMayRemoveThemselvesOthersOrAddDuringARaise) {
    Event<> ev;
    std::vector<std::string> seen;
    // Declared before the handlers because the first one captures both by reference and reads
    // victim, which is assigned only after that handler was added.
    EventHandle self, victim;
    self = ev.Add([&] {
        seen.push_back("self");
        ev.Remove(self);
        ev.Remove(victim);
        for (int i = 0; i < 50; ++i) ev.Add([&] { seen.push_back("new"); });  // grows the store
    });
    victim = ev.Add([&] { seen.push_back("victim"); });
    ev.Add([&] { seen.push_back("last"); });
    ev.Raise();
    EXPECT_EQ(seen, (std::vector<std::string>{"self", "last"}));
    seen.clear();
    ev.Raise();
    // The surviving "last" handler plus the 50 added in the first raise.
    EXPECT_EQ(seen.size(), 51u);
    EXPECT_EQ(seen.front(), "last");
    EXPECT_EQ(ev.count(), 51u);
}

TEST(EventTest, RemoveAllDuringARaiseStopsTheRestAndACopyStartsEmpty) {
    Event<> ev;
    int calls = 0;
    ev.Add([&] {
        ++calls;
        ev.RemoveAll();
    });
    ev.Add([&] { ++calls; });
    Event<> copy = ev;
    ev.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ev.empty());
    EXPECT_TRUE(copy.empty());
}
