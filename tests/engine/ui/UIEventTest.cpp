/*
 * Checks the order in which an event calls its listeners and what happens when listeners are added
 * or removed, above all from inside a running dispatch. Each test registers lambdas that write to
 * local variables, invokes the event and compares what was recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/UIEvent.h"

namespace {

TEST(UIEvent, ListenersRunInOrderAndRemoveById) {
    eng::UIEvent<int> e;
    std::vector<std::string> log;
    const int a = e.AddListener([&](int v) { log.push_back("a" + std::to_string(v)); });
    e.AddListener([&](int v) { log.push_back("b" + std::to_string(v)); });
    e.Invoke(1);
    e.RemoveListener(a);
    e.RemoveListener(999);  // unknown: ignored
    e.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b2"}));
    e.RemoveAllListeners();
    e.Invoke(3);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(e.listenerCount(), 0);
}

TEST(UIEvent, RemovalDuringDispatch) {
    struct Case {
        const char* what;
        int removeWhat;  // which listener the first removes: 0 itself, 1 the second, -1 all
        std::vector<std::string> firstRun, secondRun;
    };
    const Case cases[] = {
        {"removes itself", 0, {"first", "second", "third"}, {"second", "third"}},
        {"removes the next", 1, {"first", "third"}, {"first", "third"}},
        {"removes all", -1, {"first"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::UIEvent<> e;
        std::vector<std::string> log;
        int ids[3] = {};
        bool removed = false;
        // The lambda captures the ids by reference because the second one is not filled in until
        // after this listener has been registered.
        ids[0] = e.AddListener([&] {
            log.push_back("first");
            // The first listener survives when it removes the next one, so it runs again in the
            // second dispatch; the flag limits the removal to the first.
            if (removed) return;
            removed = true;
            if (c.removeWhat < 0)
                e.RemoveAllListeners();
            else
                e.RemoveListener(ids[c.removeWhat]);
        });
        ids[1] = e.AddListener([&] { log.push_back("second"); });
        ids[2] = e.AddListener([&] { log.push_back("third"); });
        e.Invoke();
        // A listener removed before its turn is skipped in the same dispatch, so removing all of
        // them leaves just "first" in the log.
        EXPECT_EQ(log, c.firstRun);
        log.clear();
        e.Invoke();
        EXPECT_EQ(log, c.secondRun);
    }
}

TEST(UIEvent, ListenerAddedDuringDispatchWaitsForTheNext) {
    eng::UIEvent<> e;
    int late = 0;
    bool added = false;
    e.AddListener([&] {
        // The flag keeps the second dispatch from adding another listener.
        if (!added) e.AddListener([&] { ++late; });
        added = true;
    });
    e.Invoke();
    EXPECT_EQ(late, 0);
    e.Invoke();
    EXPECT_EQ(late, 1);
}

TEST(UIEvent, ListenerThatRemovesItselfKeepsItsCaptureAliveUntilItReturns) {
    eng::UIEvent<> e;
    auto text = std::make_shared<std::string>("still here");
    std::string seen;
    // Captured by reference, since the id is known only once AddListener has returned.
    int id = 0;
    id = e.AddListener([&e, &id, &seen, text] {
        e.RemoveListener(id);  // drops the list's copy of this lambda
        seen = *text;          // the capture must still be valid
    });
    // Gives up the test's own share, so the string now lives only through the listener's capture.
    text.reset();
    e.Invoke();
    EXPECT_EQ(seen, "still here");
}

}  // namespace
