#include "platform/ads/AdEvent.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{

// A handler whose subscription is dropped, by itself or by an earlier handler of the same raise, is not
// called from then on; one added during a raise waits for the next.
TEST(AdEventTest, HandlersDroppedDuringARaiseAreNotCalled)
{
    gh::AdEvent<int> event;
    std::vector<std::string> calls;
    gh::AdSubscription first, second, third, added;
    first = event.subscribe(
        [&](int)
        {
            calls.push_back("first");
            second.reset();
            added = event.subscribe([&](int) { calls.push_back("added"); });
        });
    second = event.subscribe([&](int) { calls.push_back("second"); });
    third = event.subscribe(
        [&](int)
        {
            calls.push_back("third");
            third.reset();
        });
    event.raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    calls.clear();
    first.reset();
    event.raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"added"}));
}

// A subscription may outlive its event; dropping it then is harmless.
TEST(AdEventTest, SubscriptionOutlivesItsEvent)
{
    gh::AdSubscription kept;
    {
        gh::AdEvent<> event;
        kept = event.subscribe([] {});
        EXPECT_EQ(event.size(), 1u);
    }
    EXPECT_TRUE(kept.active());
    kept.reset();
    EXPECT_FALSE(kept.active());
}

} // namespace
