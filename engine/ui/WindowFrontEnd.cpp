/*
 * Runs the engine behind an SDL window, or headless when none is wanted or can be opened, and
 * takes screenshots. RunWindowed is the whole life cycle: set-up, frame loop, optional picture,
 * tear-down. In the window loop Pump queues input, Engine::RunFrame advances the game, and the
 * presenter set on UiRuntime draws through Window::Present. FitGameViewport decides which part of
 * the window the game gets; Measure makes that the device's screen size, and mouse positions are
 * converted to it. Screenshots draw the same scene with a software renderer into a surface in
 * memory.
 */
#include "engine/ui/WindowFrontEnd.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/SoundManager.h"
#include "engine/ui/Bitmap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Input.h"
#include "engine/ui/Painter.h"
#include "engine/ui/SceneDrawer.h"
#include "engine/ui/SdlSoundOutput.h"
#include "engine/ui/UiRuntime.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

KeyCode MapKey(SDL_Keycode k) {
    // Letters and digits pass by value, so KeyCode has to number them as SDL does.
    if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9)) return static_cast<KeyCode>(k);
    switch (k) {
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        // Android's back button acts as Escape.
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_PAGEUP: return KeyCode::PageUp;
        case SDLK_PAGEDOWN: return KeyCode::PageDown;
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        default: break;
    }
    // SDL numbers F1 to F12 in a row, and KeyCode must too: F3 is F1 + 2.
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (k - SDLK_KP_1));
    // SDL places keypad 0 after keypad 9, so it is outside the range above.
    if (k == SDLK_KP_0) return KeyCode::Keypad0;
    return KeyCode::None;
}

// Draws the scene into a software renderer over a new surface of the given size.
SDL_Surface* DrawOffscreen(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("Screenshot: no picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
        return nullptr;
    }
    // The caller owns the returned surface and must free it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error(std::string("Screenshot: no surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Log::Error(std::string("Screenshot: no software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    // The layout follows the picture's size while it is drawn.
    int oldW = Device::ScreenWidth(), oldH = Device::ScreenHeight();
    bool resized = oldW != width || oldH != height;
    if (resized) {
        Device::SetScreenSize(width, height);
        // Canvases are laid out again for the new size before the scene is built, or it would be
        // drawn with the old layout.
        detail::CanvasUpdate();
    }
    DrawList list;
    SceneDrawer::BuildScreen(list, Vector2(static_cast<float>(width), static_cast<float>(height)));
    {
        // The inner block ends the painter's life before its renderer is destroyed.
        Painter painter(renderer, surface);
        painter.Paint(list);
        // SDL may batch draw calls; flushing makes sure they have reached the surface.
        SDL_RenderFlush(renderer);
    }
    SDL_DestroyRenderer(renderer);
    if (resized) {
        // Puts back the size and layout the running game had, so a screenshot of another size
        // leaves no trace in them.
        Device::SetScreenSize(oldW, oldH);
        detail::CanvasUpdate();
    }
    return surface;
}

// A window's picture: the scene drawn at the viewport's size, black bars around it. The whole
// window as the viewport is the plain drawing, pixel for pixel.
SDL_Surface* DrawWindowOffscreen(int width, int height, const GameViewport& viewport) {
    if (viewport == GameViewport{0, 0, width, height}) return DrawOffscreen(width, height);
    SDL_Surface* screen = DrawOffscreen(viewport.width, viewport.height);
    if (!screen) return nullptr;
    SDL_Surface* window = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!window) {
        Log::Error(std::string("Screenshot: no surface: ") + SDL_GetError());
        SDL_FreeSurface(screen);
        return nullptr;
    }
    SDL_FillRect(window, nullptr, SDL_MapRGBA(window->format, 0, 0, 0, 255));
    // Without blending the scene's pixels, alpha included, are copied as they are instead of being
    // mixed with the black.
    SDL_SetSurfaceBlendMode(screen, SDL_BLENDMODE_NONE);
    SDL_Rect at{viewport.x, viewport.y, viewport.width, viewport.height};
    SDL_BlitSurface(screen, nullptr, window, &at);
    SDL_FreeSurface(screen);
    return window;
}

// Writes and frees the surface; false (logged) when there is none or it cannot be written.
bool SavePng(SDL_Surface* surface, const std::string& path) {
    // A null surface was already logged where it was made, so callers can pass the drawing result
    // straight in.
    if (!surface) return false;
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) Log::Error("Screenshot: cannot write " + path + ": " + IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

// The state of the open window. The SDL handles are raw and have no destructor behind them:
// CloseWindow releases them. A null window tells RunWindowed that the run is headless.
struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Painter> painter;
    std::shared_ptr<SdlSoundOutput> sound;
    int outW = 0, outH = 0;  // renderer pixels
    int winW = 0, winH = 0;  // window coordinates of mouse events
    double shape = 0;        // the viewport's width / height, fixed by the first measure
    double tallest = kTallestScreen, widest = kWidestScreen;  // the shapes the game's screen may take
    GameViewport viewport;   // in renderer pixels

    void Measure() {
        SDL_GetWindowSize(window, &winW, &winH);
        // Renderer pixels can outnumber window coordinates on a high-density display; if SDL can't
        // tell, the two are taken as equal.
        if (SDL_GetRendererOutputSize(renderer, &outW, &outH) != 0) {
            outW = winW;
            outH = winH;
        }
        // With no area to draw on, the last viewport and screen size stay in force.
        if (outW <= 0 || outH <= 0) return;
        // The first usable measure settles the shape within the allowed limits. Later ones keep
        // it.
        if (shape <= 0) {
            GameViewport first = FitGameViewport(outW, outH, tallest, widest);
            shape = static_cast<double>(first.width) / first.height;
        }
        // Passing the shape as both limits forces exactly that shape. With 0.5625 and a window of
        // 1280 x 1280, the viewport is 720 wide with 280 pixels of bar on either side.
        viewport = FitGameViewport(outW, outH, shape, shape);
        if (viewport.width > 0 && viewport.height > 0) Device::SetScreenSize(viewport.width, viewport.height);
    }

    // Window coordinates to the screen's pixels, y up from the viewport's bottom.
    Vector2 ToScreen(int x, int y) const {
        // Mouse events come in window coordinates: if 800 of them span 1600 pixels, x 100 becomes
        // 200. The factor 1 avoids dividing by zero before a size is known.
        float kx = winW > 0 ? static_cast<float>(outW) / winW : 1.0f;
        float ky = winH > 0 ? static_cast<float>(outH) / winH : 1.0f;
        return WindowToScreen(viewport, x * kx, y * ky);
    }

    // The game in its viewport, then the bars.
    void Present() {
        SDL_Rect inside{viewport.x, viewport.y, viewport.width, viewport.height};
        // With the viewport set, the scene's drawing starts at the viewport's corner and needs no
        // offset of its own.
        SDL_RenderSetViewport(renderer, &inside);
        DrawList list;
        SceneDrawer::BuildScreen(list, Vector2(static_cast<float>(viewport.width), static_cast<float>(viewport.height)));
        painter->Paint(list);
        // Back to the whole output, because the bars are given in its coordinates and lie outside
        // the game's viewport.
        SDL_RenderSetViewport(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        // Left, right, top, bottom. For a viewport at x 280 and 720 wide in 1280 pixels, the right
        // bar starts at 1000 and is 280 wide.
        const SDL_Rect bars[4] = {{0, 0, viewport.x, outH},
                                  {viewport.x + viewport.width, 0, outW - viewport.x - viewport.width, outH},
                                  {0, 0, outW, viewport.y},
                                  {0, viewport.y + viewport.height, outW, outH - viewport.y - viewport.height}};
        for (const SDL_Rect& bar : bars)
            if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer, &bar);
        SDL_RenderPresent(renderer);
    }
};

// Feeds the window's events to the engine; false once the window was closed.
bool Pump(Window& w) {
    SDL_Event e;
    // The queue is drained to its end even after a quit event; the caller stops afterwards.
    bool open = true;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // Measured at once, so that mouse events later in the queue are converted with
                    // the new viewport.
                    case SDL_WINDOWEVENT_RESIZED: w.Measure(); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: Application::SetFocused(true); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: Application::SetFocused(false); break;
                    case SDL_WINDOWEVENT_MINIMIZED: Application::SetPaused(true); break;
                    case SDL_WINDOWEVENT_RESTORED: Application::SetPaused(false); break;
                    default: break;
                }
                break;
            case SDL_MOUSEMOTION:
                Input::QueueMouseMove(w.ToScreen(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Left, right and middle become 0, 1 and 2; other buttons are dropped.
                int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
                if (button < 0) break;
                // The position is queued before the button, so the press or release happens where
                // the event says, even with no motion event before it.
                Input::QueueMouseMove(w.ToScreen(e.button.x, e.button.y));
                Input::QueueMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_MOUSEWHEEL:
                Input::QueueScroll(Vector2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)));
                break;
            case SDL_KEYDOWN: {
                SDL_Keycode k = e.key.keysym.sym;
                // SDL's text events don't carry backspace or return, so they are queued as text
                // here. This stands before the repeat check so that holding the key goes on
                // deleting or breaking lines.
                if (k == SDLK_BACKSPACE) Input::QueueText("\b");
                if (k == SDLK_RETURN || k == SDLK_KP_ENTER) Input::QueueText("\n");
                // Auto-repeat is not a new press, so it queues no further key-down.
                if (e.key.repeat) break;
                KeyCode code = MapKey(k);
                if (code != KeyCode::None) Input::QueueKey(code, true);
                break;
            }
            case SDL_KEYUP: {
                KeyCode code = MapKey(e.key.keysym.sym);
                if (code != KeyCode::None) Input::QueueKey(code, false);
                break;
            }
            case SDL_TEXTINPUT:
                Input::QueueText(e.text.text);
                break;
            default:
                break;
        }
    }
    return open;
}

// Fills w and returns true, or returns false with w.window null, so that the caller can go on
// headless. Failed steps undo the ones before them.
bool OpenWindow(Window& w, const FrontEndOptions& o) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Info(std::string("Window: no display (") + SDL_GetError() + "); running headless");
        return false;
    }
    int width = std::max(160, o.windowWidth), height = std::max(284, o.windowHeight);
    SDL_DisplayMode mode;
    // The window may take 90% of the display's height. On a display 1000 high, a window of 600 x
    // 1200 is scaled by 0.75 to 450 x 900.
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.h > 0 && height > mode.h * 0.9) {
        // Keep the portrait shape on a small display.
        float k = static_cast<float>(mode.h * 0.9 / height);
        width = static_cast<int>(width * k);
        height = static_cast<int>(height * k);
    }
    // SDL reads this hint when a texture is created, so it is set before the renderer and painter
    // exist; "1" asks for linear filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    w.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_RESIZABLE);
    if (!w.window) {
        Log::Info(std::string("Window: cannot open (") + SDL_GetError() + "); running headless");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED);
    // Without an accelerated renderer a software one still gives a working window.
    if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
    if (!w.renderer) {
        Log::Error(std::string("Window: no renderer: ") + SDL_GetError());
        SDL_DestroyWindow(w.window);
        w.window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    w.painter = std::make_unique<Painter>(w.renderer);
    // The limits must be in place before Measure, whose first usable call fixes the shape from
    // them.
    w.tallest = o.tallestScreen;
    w.widest = o.widestScreen;
    w.Measure();
    SDL_StartTextInput();
    // Sound is optional: a failure here leaves the window running without it.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        auto out = std::make_shared<SdlSoundOutput>();
        if (out->Open()) {
            w.sound = out;
            SoundManager::SetOutput(out);
        }
    } else {
        Log::Info(std::string("Sound: no audio (") + SDL_GetError() + ")");
    }
    return true;
}

void CloseWindow(Window& w) {
    // The presenter holds a reference to w, so it goes first; no later render phase can then draw
    // through a closed window.
    UiRuntime::SetPresenter(nullptr);
    if (w.sound) {
        // The sound manager lets go of the output before it is closed.
        SoundManager::SetOutput(nullptr);
        w.sound->Close();
        w.sound.reset();
    }
    // The painter was built on the renderer and is released before it, as the renderer is before
    // its window.
    w.painter.reset();
    if (w.renderer) SDL_DestroyRenderer(w.renderer);
    if (w.window) SDL_DestroyWindow(w.window);
    w.renderer = nullptr;
    w.window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_AUDIO);
}

// A negative limit means none. A frame limit takes precedence over seconds, and 0 frames ends the
// run before the first one.
bool LimitReached(const FrontEndOptions& o, long long frames, double seconds) {
    if (o.frames >= 0) return frames >= o.frames;
    // The tolerance absorbs rounding in the summed steps: fifty times 0.02 may end just short of 1
    // and would otherwise cost an extra frame.
    if (o.seconds >= 0) return seconds >= o.seconds - 1e-9;
    return false;
}

int RunHeadless(const FrontEndOptions& o) {
    // The step is fixed, whatever a frame really takes: at the default of 50 frames a second each
    // one advances 0.02 seconds.
    double fps = o.headlessFps > 0 ? o.headlessFps : 50;
    double dt = 1.0 / fps;
    // A frame count runs as fast as it can (scripted runs, screenshots); a run bounded by
    // seconds, or unbounded, keeps real time so that network replies and timers line up.
    bool asFastAsItCan = o.frames >= 0;
    long long frames = 0;
    double elapsed = 0;
    auto next = Clock::now();
    while (!LimitReached(o, frames, elapsed)) {
        Engine::RunFrame(dt);
        ++frames;
        elapsed += dt;
        if (Application::quitRequested()) break;
        if (!asFastAsItCan) {
            // The deadline advances from the previous deadline and not from the current time, so
            // sleep errors don't add up. After a slow frame the following ones don't wait until
            // the schedule is met again.
            next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(dt));
            std::this_thread::sleep_until(next);
        }
    }
    return 0;
}

int RunWindow(Window& w, const FrontEndOptions& o) {
    Time::UseWallClock(true);
    // Captures w by reference, so w has to outlive the presenter; CloseWindow removes it.
    UiRuntime::SetPresenter([&w] { w.Present(); });
    long long frames = 0;
    double elapsed = 0;
    auto last = Clock::now();
    auto next = last;
    while (!LimitReached(o, frames, elapsed)) {
        // Events are pumped before the frame so that it sees this round's input. A closed window
        // ends the loop without another frame.
        if (!Pump(w)) break;
        auto now = Clock::now();
        // The game advances by the time really passed since the previous round, including the
        // sleep.
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        Engine::RunFrame(std::max(0.0, dt));
        ++frames;
        elapsed += dt;
        if (Application::quitRequested()) break;
        int target = Time::targetFrameRate();
        // A target of zero or less means no wish, and the loop paces itself at 60 frames a second.
        double period = 1.0 / (target > 0 ? target : 60);
        next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
        auto after = Clock::now();
        if (next < after) next = after;  // a slow frame does not make the next ones rush
        std::this_thread::sleep_until(next);
    }
    Time::UseWallClock(false);
    return 0;
}

}  // namespace

bool RenderToBitmap(Bitmap& out, int width, int height) {
    // Callers may come here without RunWindowed, so the font library is started if it isn't yet.
    if (TTF_WasInit() == 0) TTF_Init();
    SDL_Surface* surface = DrawOffscreen(width, height);
    if (!surface) return false;
    out.Resize(surface->w, surface->h);
    uint8_t* dst = out.MutableData();
    SDL_LockSurface(surface);
    // Copied row by row, because a surface's pitch may be larger than its four bytes per pixel
    // times the width, while the bitmap's rows are packed.
    for (int y = 0; y < surface->h; ++y)
        std::memcpy(dst + static_cast<size_t>(y) * surface->w * 4, static_cast<uint8_t*>(surface->pixels) + y * surface->pitch,
                    static_cast<size_t>(surface->w) * 4);
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return true;
}

bool RenderToPng(const std::string& path, int width, int height) {
    if (TTF_WasInit() == 0) TTF_Init();
    return SavePng(DrawOffscreen(width, height), path);
}

bool RenderWindowToPng(const std::string& path, int width, int height, double tallest, double widest) {
    if (TTF_WasInit() == 0) TTF_Init();
    return SavePng(DrawWindowOffscreen(width, height, FitGameViewport(width, height, tallest, widest)), path);
}

Vector2 WindowToScreen(const GameViewport& viewport, float x, float y) {
    // The viewport's y counts down from the window's top. For one at y 100 and 400 high, window y
    // 500 becomes 0 and 100 becomes 400. Points on the bars are not clamped and fall outside the
    // screen's range.
    return Vector2(x - viewport.x, viewport.y + viewport.height - y);
}

// Returns the largest centred part of the window whose width / height lies between tallest and
// widest, up to rounding; a window within the limits is used whole.
GameViewport FitGameViewport(int width, int height, double tallest, double widest) {
    if (width <= 0 || height <= 0) return {};
    GameViewport v{0, 0, width, height};
    // Limits that make no sense mean no bars. Written as negations, the tests catch NaN as well.
    if (!(tallest > 0) || !(widest >= tallest)) return v;
    const double shape = static_cast<double>(width) / height;
    if (shape > widest) {
        // Too wide: the height stays and bars go left and right. 1000 x 500 with widest 1 gives a
        // width of 500 at x 250. The clamp keeps rounding from leaving the window or reaching 0.
        v.width = std::clamp(static_cast<int>(std::lround(height * widest)), 1, width);
        v.x = (width - v.width) / 2;
    } else if (shape < tallest) {
        // Too tall: the width stays. 500 x 2000 with tallest 0.5 gives a height of 1000 at y 500.
        v.height = std::clamp(static_cast<int>(std::lround(width / tallest)), 1, height);
        v.y = (height - v.height) / 2;
    }
    return v;
}

int RunWindowed(const FrontEndOptions& o) {
    // Installs the input and render hooks before the first frame, also for a headless run that
    // never sets a presenter.
    detail::EnsureUiRuntime();
    if (TTF_WasInit() == 0 && TTF_Init() != 0) Log::Error(std::string("Fonts: ") + TTF_GetError());
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    int code = 0;
    Window w;
    // A window that can't be opened is no error: the run goes on headless.
    if (!o.headless && OpenWindow(w, o)) {
        code = RunWindow(w, o);
    } else {
        code = RunHeadless(o);
    }
    if (!o.screenshot.empty()) {
        bool written = false;
        // Taken before the tear-down, while the scene, the fonts and the window's measured sizes
        // still exist.
        if (w.window) written = SavePng(DrawWindowOffscreen(w.outW, w.outH, w.viewport), o.screenshot);
        else if (o.headlessAsWindow) written = RenderWindowToPng(o.screenshot, o.windowWidth, o.windowHeight, o.tallestScreen, o.widestScreen);
        else written = RenderToPng(o.screenshot, Device::ScreenWidth(), Device::ScreenHeight());
        // Scripts can tell from the exit code that the picture is missing; an earlier failure code
        // is kept.
        if (!written && code == 0) code = 1;  // asked for, not got
    }
    if (w.window) CloseWindow(w);
    Application::NotifyQuit();
    // Fonts have to be closed before TTF_Quit shuts down the library they belong to.
    Fonts::CloseAll();
    IMG_Quit();
    TTF_Quit();
    return code;
}

}  // namespace engine
