#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace gh
{

/// How a window is opened.
struct WindowOptions
{
    std::string title = "Gearhaul";
    int width = 1280; ///< window pixels
    int height = 720; ///< window pixels
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    /// No visible window: SDL's offscreen driver gives a real GL context through EGL (tests, benchmarks).
    bool offscreen = false;
    /// An OpenGL ES 3.0 context instead of desktop GL 3.3 core (which, when missing, falls back to ES anyway).
    bool gles = false;
    /// Key that flips full screen (an SDL keycode; 0 for none). Default F11.
    int fullscreenKey = 0x40000044;
};

/// The game window with its OpenGL 3.3 core context (functions through platform/render/Gl.h). One per process.
/// Events are read by pollEvents and handed to the callback; the window handles resize, full-screen
/// key and quit itself and still passes every event on.
class Window
{
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    /// True when there is a display to open a window on (or the offscreen driver is asked for); SDL video
    /// is then left started, so that the window opened next does not connect to the display again.
    [[nodiscard]] static bool displayAvailable();

    /// Opens the window and makes its GL context current; false and `error` when it cannot.
    [[nodiscard]] bool open(const WindowOptions& options, std::string& error);
    [[nodiscard]] bool isOpen() const { return m_window != nullptr; }
    void close();

    /// Reads all pending events; each goes to `onEvent` (may be empty). Returns false once quit was asked.
    bool pollEvents(const std::function<void(const SDL_Event&)>& onEvent);
    [[nodiscard]] bool quitRequested() const { return m_quit; }

    /// Size of the GL drawable in pixels (may differ from window size on high-DPI screens).
    [[nodiscard]] glm::ivec2 drawableSize() const;
    /// Shows `rgba` (top row first, 4 bytes a pixel) as the window's icon in the task bar and title.
    void setIcon(int width, int height, const std::uint8_t* rgba);
    /// The window's size in SDL's mouse coordinates (smaller than the drawable size on a high-DPI screen).
    [[nodiscard]] glm::ivec2 pointSize() const;
    void setFullscreen(bool fullscreen);
    [[nodiscard]] bool fullscreen() const { return m_fullscreen; }
    /// The context is OpenGL ES 3.0 (asked for, or the fallback where desktop GL is missing).
    [[nodiscard]] bool gles() const { return m_gles; }
    /// Shows the frame drawn into the back buffer.
    void swap();

    /// The pixels of the back buffer (call before swap), RGBA8 rows from the top.
    [[nodiscard]] std::vector<std::uint8_t> readPixels(glm::ivec2& size) const;
    /// Writes the back buffer (call before swap) as a PNG; false and `error` when it cannot.
    [[nodiscard]] bool saveScreenshot(const std::string& path, std::string& error) const;

    /// Writes RGBA8 pixels (rows from the top) as a PNG file.
    [[nodiscard]] static bool writePng(const std::string& path, int width, int height,
                                       const std::vector<std::uint8_t>& rgba, std::string& error);

private:
    bool createWindowAndContext(const WindowOptions& options, bool gles, std::string& error);

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    WindowOptions m_options;
    bool m_fullscreen = false;
    bool m_quit = false;
    bool m_ownsVideo = false;
    bool m_gles = false;
};

} // namespace gh
