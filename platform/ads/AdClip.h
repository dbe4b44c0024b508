#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <functional>
#include <string>

namespace gh
{

class AdClipArt;
class Image;
class Label;

/// The local network's rewarded clip on screen: a canvas drawn above every other (sort order
/// kSortOrder) that covers the window and takes every pointer, with the animated house ad, a countdown to
/// the reward, a progress bar and a close button ("AdClose") that appears once the clip may be closed.
/// It plays on unscaled frame time. The owner sets the fields before the object wakes.
class AdClip : public Component
{
public:
    static constexpr int kSortOrder = 1000;

    float length = 6.0f;             ///< seconds until the clip counts as watched
    float closableAfter = 2.0f;      ///< seconds until the close button appears
    std::string title;               ///< the headline
    std::string tagline;             ///< the line under it ("" shows none)
    std::function<void()> onWatched; ///< runs once, when the clip has played to its end
    std::function<void()> onClosed;  ///< runs once, when the clip goes (closed, or destroyed by its scene)

    void awake() override;
    void update() override;
    void onDestroy() override;

    /// The close button: takes the clip off the screen, once it may be closed; earlier it does nothing.
    void close();

    [[nodiscard]] float elapsed() const { return m_elapsed; }
    [[nodiscard]] bool watched() const { return m_watched; }
    [[nodiscard]] bool closable() const { return m_watched || m_elapsed >= closableAfter; }

private:
    void build();
    void refresh();

    float m_elapsed = 0.0f;
    bool m_watched = false;
    bool m_closed = false;
    Handle<AdClipArt> m_art;
    Handle<Label> m_title, m_tagline, m_countdown;
    Handle<Image> m_progress;
    Handle<SceneObject> m_close;
};

} // namespace gh
