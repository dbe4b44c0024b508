#pragma once

#include "platform/core/Assert.h"

#include <memory>

namespace gh
{

/// A weak reference to a scene object or a component. It reads as missing (nullptr) once its target
/// has been destroyed, so components may keep handles across frames where a raw pointer would dangle.
template <typename T> class Handle
{
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    /// Takes a handle to `target` (which must be owned by the engine, i.e. created through a scene).
    explicit Handle(T* target)
    {
        if (target)
        {
            m_life = target->weak_from_this();
            m_target = target;
        }
    }
    template <typename U> Handle(const Handle<U>& other) : m_life(other.life()), m_target(other.raw()) {}

    /// The target, or nullptr when it is missing.
    [[nodiscard]] T* get() const { return m_life.expired() ? nullptr : m_target; }
    /// The target, which must be there: test a handle that may be missing with `if (handle)` or get().
    T* operator->() const { return present(); }
    T& operator*() const { return *present(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& other) const { return get() == other.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void reset() { *this = Handle(); }

    // For conversions between handle types; not for general use.
    [[nodiscard]] const std::weak_ptr<const void>& life() const { return m_life; }
    [[nodiscard]] T* raw() const { return m_target; }

private:
    T* present() const
    {
        T* target = get();
        GH_ASSERT(target, "dereferenced a missing handle: its target was never set or has been destroyed");
        return target;
    }

    std::weak_ptr<const void> m_life;
    T* m_target = nullptr;
};

/// A handle to `target`, typed as the target's own type.
template <typename T> Handle<T> handleOf(T* target)
{
    return Handle<T>(target);
}

} // namespace gh
