#pragma once

#include <functional>

namespace gh
{

/// One handler registered on an ad event. Dropping the subscription (destroying it, or reset) takes the
/// handler off its event, so a component that holds its subscriptions as members is never called once it
/// is gone. Move-only; an empty subscription holds nothing.
class AdSubscription
{
public:
    AdSubscription() = default;
    /// `cancel` takes the handler off its event; it must be safe to call after the event has gone.
    explicit AdSubscription(std::function<void()> cancel) : m_cancel(std::move(cancel)) {}
    ~AdSubscription() { reset(); }
    AdSubscription(AdSubscription&& other) noexcept : m_cancel(std::move(other.m_cancel)) { other.m_cancel = nullptr; }
    AdSubscription& operator=(AdSubscription&& other) noexcept;
    AdSubscription(const AdSubscription&) = delete;
    AdSubscription& operator=(const AdSubscription&) = delete;

    /// Takes the handler off its event (nothing when empty).
    void reset();
    [[nodiscard]] bool active() const { return static_cast<bool>(m_cancel); }

private:
    std::function<void()> m_cancel;
};

} // namespace gh
