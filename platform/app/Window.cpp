#include "platform/app/Window.h"

#include "platform/render/Gl.h"

#include <SDL.h>
#include <cstdlib>
#include <stb/stb_image_write.h>

namespace gh
{

namespace
{
std::string sdlError(const char* what)
{
    return std::string(what) + ": " + SDL_GetError();
}

// Set before video starts, as SDL reads them then. On a phone the back button comes to the game as a key
// (it acts as Escape) instead of leaving the app, and neither pointer kind is copied into the other: the
// input takes mouse and touch each as itself.
void setPhoneHints()
{
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
}
} // namespace

Window::~Window()
{
    close();
}

bool Window::displayAvailable()
{
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    if (requested && std::string(requested) == "offscreen")
        return true;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        return true;
#ifdef __linux__
    // Without a display server named in the environment there is nothing to probe: SDL would try each of
    // its drivers in turn and print their complaints (XDG_RUNTIME_DIR and the like) before giving up.
    const auto named = [](const char* variable)
    {
        const char* value = std::getenv(variable);
        return value && *value;
    };
    if (!requested && !named("DISPLAY") && !named("WAYLAND_DISPLAY"))
        return false;
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    // With no display SDL falls back to its offscreen or dummy driver, which shows nothing.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const bool visible = driver != "offscreen" && driver != "dummy";
    // A visible display stays started for the window that follows: connecting to it again costs a few
    // tens of milliseconds of the start. SDL counts the starts, so the window's own close still balances.
    if (!visible)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return visible;
}

bool Window::open(const WindowOptions& options, std::string& error)
{
    close();
    m_options = options;
    // Offscreen is the caller's choice (headless pictures): it stands over a driver named in the environment.
    if (options.offscreen)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    setPhoneHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        error = sdlError("cannot start video");
        return false;
    }
    m_ownsVideo = true;
    // Desktop GL 3.3 core unless OpenGL ES 3.0 is asked for; where the desktop context cannot be made (a
    // phone-class driver, a GLES-only server) the game tries ES before it gives up.
    if (!createWindowAndContext(options, options.gles, error))
    {
        if (options.gles || !createWindowAndContext(options, true, error))
        {
            close();
            return false;
        }
    }
    SDL_GL_MakeCurrent(m_window, static_cast<SDL_GLContext>(m_context));
    if (options.vsync && !options.offscreen)
        SDL_GL_SetSwapInterval(1);
    else
        SDL_GL_SetSwapInterval(0);
    m_fullscreen = options.fullscreen;
    m_quit = false;
    return true;
}

void Window::close()
{
    if (m_context)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    m_context = nullptr;
    if (m_window)
        SDL_DestroyWindow(m_window);
    m_window = nullptr;
    if (m_ownsVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_ownsVideo = false;
}

bool Window::pollEvents(const std::function<void(const SDL_Event&)>& onEvent)
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        if (event.type == SDL_QUIT)
            m_quit = true;
        else if (event.type == SDL_KEYDOWN && !event.key.repeat && m_options.fullscreenKey != 0 &&
                 event.key.keysym.sym == m_options.fullscreenKey)
            setFullscreen(!m_fullscreen);
        if (onEvent)
            onEvent(event);
    }
    return !m_quit;
}

void Window::setIcon(int width, int height, const std::uint8_t* rgba)
{
    if (!m_window)
        return;
    // SDL copies the pixels; the surface only borrows them for the call.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), width, height, 32,
                                                           width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon)
        return;
    SDL_SetWindowIcon(m_window, icon);
    SDL_FreeSurface(icon);
}

bool Window::createWindowAndContext(const WindowOptions& options, bool gles, std::string& error)
{
    if (m_window)
        SDL_DestroyWindow(m_window);
    m_window = nullptr;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                options.height, flags);
    if (!m_window)
    {
        error = sdlError("cannot open a window");
        return false;
    }
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context)
    {
        error = sdlError(gles ? "cannot make an OpenGL ES 3.0 context" : "cannot make an OpenGL 3.3 core context");
        return false;
    }
    m_gles = gles;
    return true;
}

glm::ivec2 Window::pointSize() const
{
    glm::ivec2 size{0};
    if (m_window)
        SDL_GetWindowSize(m_window, &size.x, &size.y);
    return size;
}

glm::ivec2 Window::drawableSize() const
{
    glm::ivec2 size{0};
    if (m_window)
        SDL_GL_GetDrawableSize(m_window, &size.x, &size.y);
    return size;
}

void Window::setFullscreen(bool fullscreen)
{
    if (!m_window || fullscreen == m_fullscreen)
        return;
    if (SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        m_fullscreen = fullscreen;
}

void Window::swap()
{
    if (m_window)
        SDL_GL_SwapWindow(m_window);
}

std::vector<std::uint8_t> Window::readPixels(glm::ivec2& size) const
{
    size = drawableSize();
    std::vector<std::uint8_t> rows(static_cast<size_t>(size.x) * size.y * 4);
    if (!m_context || rows.empty())
        return rows;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> bottomUp(rows.size());
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const size_t stride = static_cast<size_t>(size.x) * 4;
    for (int y = 0; y < size.y; ++y)
        std::copy_n(bottomUp.data() + (size.y - 1 - y) * stride, stride, rows.data() + y * stride);
    // The back buffer's alpha is whatever blending left there; a screenshot is opaque.
    for (size_t i = 3; i < rows.size(); i += 4)
        rows[i] = 255;
    return rows;
}

bool Window::saveScreenshot(const std::string& path, std::string& error) const
{
    if (!m_context)
    {
        error = "screenshot '" + path + "': no window is open";
        return false;
    }
    glm::ivec2 size;
    const std::vector<std::uint8_t> pixels = readPixels(size);
    return writePng(path, size.x, size.y, pixels, error);
}

bool Window::writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                      std::string& error)
{
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4)
    {
        error = "screenshot '" + path + "': no pixels to write";
        return false;
    }
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0)
    {
        error = "screenshot '" + path + "': cannot write the file";
        return false;
    }
    return true;
}

} // namespace gh
