/*
 * Plays a timed full-screen clip with a countdown, a progress bar and a close button, and reports
 * through onWatched and onClosed. awake builds the objects once and keeps handles to the changing
 * ones; each update then advances m_elapsed and lets refresh derive the whole picture from it.
 * m_watched and m_closed make each report happen at most once, whether the clip ends by its button
 * or with its scene.
 */
#include "platform/ads/AdClip.h"

#include "platform/ads/AdClipArt.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace gh
{

namespace
{
const glm::vec4 kGold{1.0f, 0.8f, 0.2f, 1.0f};
const glm::vec4 kPanel{0.02f, 0.03f, 0.05f, 0.7f};

float smoothstep(float from, float to, float t)
{
    // Clamping holds the result at 0 before `from` and at 1 after `to`, which must differ.
    // Halfway, x = 0.5 gives 0.25 * 2 = 0.5, and the slope is zero at both ends.
    const float x = std::clamp((t - from) / (to - from), 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

/// A child of `parent` with a rectangle: anchored at `anchor`, `position` from it, `size` big. Anchors
/// at (0, 0)–(1, 1) with size 0 fill the parent.
SceneObject& child(SceneObject& parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 position,
                   glm::vec2 size)
{
    SceneObject& o = parent.scene().createObject(name);
    o.setParent(&parent, false);
    auto& rect = o.addComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.anchoredPosition = position;
    rect.size = size;
    return o;
}

SceneObject& fill(SceneObject& parent, const char* name)
{
    return child(parent, name, {0, 0}, {1, 1}, {0, 0}, {0, 0});
}

Label& text(SceneObject& o, const std::string& words, float fontSize, glm::vec4 color)
{
    auto& label = o.addComponent<Label>();
    label.text = words;
    label.fontSize = fontSize;
    label.color = color;
    return label;
}

// Panels let the pointer through unless asked otherwise; here only the backdrop and the close
// button take it.
Image& panel(SceneObject& o, glm::vec4 color, bool raycastTarget = false)
{
    auto& image = o.addComponent<Image>();
    image.color = color;
    image.raycastTarget = raycastTarget;
    return image;
}
} // namespace

void AdClip::awake()
{
    build();
    // Gives the first picture its proper state, such as a transparent title, before any update has
    // run.
    refresh();
}

void AdClip::build()
{
    SceneObject& root = object();
    root.addComponent<RectTransform>();
    root.addComponent<Canvas>().sortOrder = kSortOrder;
    // The backdrop takes every pointer, so nothing of the game below can be pressed while the clip plays.
    panel(fill(root, "AdBackdrop"), {0.02f, 0.03f, 0.05f, 1.0f}, true);
    m_art = Handle<AdClipArt>(&fill(root, "AdArt").addComponent<AdClipArt>());

    // `title` and `tagline` are read only here, so they must be set before awake runs.
    m_title =
        Handle<Label>(&text(child(root, "AdTitle", {0.5f, 1}, {0.5f, 1}, {0, -120}, {1100, 130}), title, 104, kGold));
    m_tagline = Handle<Label>(
        &text(child(root, "AdTagline", {0.5f, 1}, {0.5f, 1}, {0, -215}, {1200, 50}), tagline, 34, {1, 1, 1, 1}));

    SceneObject& badge = child(root, "AdBadge", {0, 1}, {0, 1}, {60, -42}, {72, 36});
    panel(badge, kGold);
    text(fill(badge, "AdBadgeText"), "Ad", 24, {0.08f, 0.08f, 0.1f, 1});

    SceneObject& countdown = child(root, "AdCountdown", {1, 1}, {1, 1}, {-250, -42}, {260, 48});
    panel(countdown, kPanel);
    m_countdown = Handle<Label>(&text(fill(countdown, "AdCountdownText"), "", 26, {1, 1, 1, 1}));

    // Anchors from the left to the right corner with width 0 stretch the bar along the whole
    // bottom edge.
    SceneObject& bar = child(root, "AdProgressBar", {0, 0}, {1, 0}, {0, 6}, {0, 12});
    panel(bar, {1, 1, 1, 0.18f});
    auto& progress = panel(fill(bar, "AdProgress"), kGold);
    progress.fillMethod = FillMethod::Horizontal;
    m_progress = Handle<Image>(&progress);

    SceneObject& close = child(root, "AdClose", {1, 1}, {1, 1}, {-62, -42}, {72, 48});
    panel(close, {0.9f, 0.9f, 0.92f, 0.95f}, true);
    close.addComponent<Button>().addListener(
        [clip = Handle<AdClip>(this)]
        {
            if (AdClip* c = clip.get())
                c->close();
        });
    text(fill(close, "AdCloseText"), "\u2715", 30, {0.08f, 0.08f, 0.1f, 1});
    m_close = Handle<SceneObject>(&close);
}

void AdClip::update()
{
    // Unscaled time keeps the clip running while the game is paused with a time scale of 0.
    m_elapsed += engine().time().unscaledDeltaTime();
    if (!m_watched && m_elapsed >= length)
    {
        // Set before the callback, so that onWatched cannot fire twice, and before refresh, so
        // that this same frame shows "Reward earned".
        m_watched = true;
        if (onWatched)
            onWatched();
    }
    refresh();
}

void AdClip::refresh()
{
    if (AdClipArt* art = m_art.get())
        art->time = m_elapsed;
    if (Label* label = m_title.get())
    {
        label->color.a = smoothstep(0.0f, 0.8f, m_elapsed);
        // The size swings between 98 and 110, about once every two seconds.
        label->fontSize = 104.0f + 6.0f * std::sin(m_elapsed * 3.0f);
    }
    if (Label* label = m_tagline.get())
        label->color.a = smoothstep(0.9f, 1.7f, m_elapsed);
    if (Label* label = m_countdown.get())
    {
        // Rounds up, so 0.3 s left still reads "1 s" and the count does not reach 0 before the
        // clip is through.
        const int left = static_cast<int>(std::ceil(std::max(0.0f, length - m_elapsed)));
        label->text = m_watched ? "Reward earned" : "Reward in " + std::to_string(left) + " s";
    }
    if (Image* bar = m_progress.get())
        bar->fillAmount = std::clamp(m_elapsed / length, 0.0f, 1.0f);
    setActive(m_close, closable());
}

void AdClip::close()
{
    // Checks closable() again instead of relying on the button being hidden.
    if (m_closed || !closable())
        return;
    // Marked before the object is destroyed, so onDestroy sees it and does not report the closing
    // again.
    m_closed = true;
    object().destroy();
    if (onClosed)
        onClosed();
}

void AdClip::onDestroy()
{
    // Taken away with its scene: the network still hears that the clip has gone.
    if (m_closed)
        return;
    // On this path onClosed may come without onWatched, when the scene goes before the full length
    // has played.
    m_closed = true;
    if (onClosed)
        onClosed();
}

} // namespace gh
