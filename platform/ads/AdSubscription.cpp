/*
 * Ends a handler's registration by running its stored cancel function, on reset or before a move
 * assignment replaces it.
 */
#include "platform/ads/AdSubscription.h"

namespace gh
{

AdSubscription& AdSubscription::operator=(AdSubscription&& other) noexcept
{
    if (this != &other)
    {
        reset();
        m_cancel = std::move(other.m_cancel);
        other.m_cancel = nullptr;
    }
    return *this;
}

void AdSubscription::reset()
{
    if (!m_cancel)
        return;
    // Emptied before the call, so a nested reset finds nothing and cancel runs once.
    auto cancel = std::move(m_cancel);
    m_cancel = nullptr;
    cancel();
}

} // namespace gh
