#pragma once

#include "platform/ads/AdSubscription.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace gh
{

/// An event of an ad object (loaded, rewarded, closed …) and the handlers registered on it. The ad
/// service raises it on the main thread, between frames. Handlers may subscribe or drop subscriptions
/// while it is raised: a handler dropped during a raise is not called afterwards.
template <typename... Args> class AdEvent
{
public:
    using Handler = std::function<void(Args...)>;

    AdEvent() = default;
    AdEvent(const AdEvent&) = delete;
    AdEvent& operator=(const AdEvent&) = delete;

    /// Registers `handler`; it stays registered while the returned subscription lives.
    [[nodiscard]] AdSubscription subscribe(Handler handler)
    {
        const std::uint64_t id = ++m_entries->lastId;
        m_entries->handlers.push_back({id, std::make_shared<Handler>(std::move(handler))});
        std::weak_ptr<Entries> entries = m_entries;
        return AdSubscription(
            [entries, id]()
            {
                if (auto live = entries.lock())
                    std::erase_if(live->handlers, [id](const Entry& e) { return e.id == id; });
            });
    }

    /// Calls every registered handler, oldest first (the ad service, on the main thread).
    void raise(Args... args)
    {
        // A snapshot, so handlers may change the list; each is checked again just before its call.
        const std::vector<Entry> snapshot = m_entries->handlers;
        for (const Entry& entry : snapshot)
        {
            const auto& live = m_entries->handlers;
            if (std::any_of(live.begin(), live.end(), [&](const Entry& e) { return e.id == entry.id; }))
                (*entry.handler)(args...);
        }
    }

    /// Handlers registered now.
    [[nodiscard]] std::size_t size() const { return m_entries->handlers.size(); }

private:
    struct Entry
    {
        std::uint64_t id;
        std::shared_ptr<Handler> handler; // shared: a handler that drops itself finishes its call
    };
    struct Entries
    {
        std::vector<Entry> handlers;
        std::uint64_t lastId = 0;
    };
    std::shared_ptr<Entries> m_entries = std::make_shared<Entries>();
};

} // namespace gh
