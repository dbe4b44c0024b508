/*
 * Carries events from any thread to the main thread: post appends to a locked queue, and
 * beginFrame empties it through deliverEvents.
 */
#include "platform/ads/AdService.h"

namespace gh
{

void AdService::post(std::function<void()> event)
{
    std::lock_guard lock(m_mutex);
    m_pending.push_back(std::move(event));
}

void AdService::deliverEvents()
{
    // Taken out under the lock but run after it is released, so an event can call post without
    // deadlock.
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(m_mutex);
        due.swap(m_pending);
    }
    for (auto& event : due)
        event();
}

std::size_t AdService::pendingEvents() const
{
    std::lock_guard lock(m_mutex);
    return m_pending.size();
}

void AdService::beginFrame(Engine&)
{
    deliverEvents();
}

} // namespace gh
