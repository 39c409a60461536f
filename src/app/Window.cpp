#include "app/Window.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "app/AdStandIn.h"
#include "app/AutoPlayer.h"
#include "app/Boot.h"
#include "app/Fonts.h"
#include "app/OpenUrl.h"
#include "app/Renderer.h"
#include "app/ScriptedInput.h"
#include "app/SdlAudio.h"
#include "app/UiDraw.h"
#include "core/GameManager.h"
#include "core/GlobalConfig.h"
#include "core/LocalizeManager.h"
#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/PlayerPrefs.h"
#include "platform/Ui.h"
#include "platform/WallClock.h"
#include "services/CloudDatabase.h"
#include "services/CloudManager.h"
#include "services/Store.h"
#include "ui/PlayScene.h"

namespace app {
namespace {

/// Most fixed steps one drawn frame may catch up on.
constexpr int kMaxStepsPerFrame = 4;

/// The pointer id an input script's mouse events carry, apart from the
/// desktop's mouse (0) and touch (SDL_TOUCH_MOUSEID).
constexpr Uint32 kScriptedPointer = 0x5C21;

bool IsPointerEvent(const SDL_Event& e) {
    return e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN ||
           e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEWHEEL;
}

Uint32 PointerId(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
            return e.motion.which;
        case SDL_MOUSEWHEEL:
            return e.wheel.which;
        default:
            return e.button.which;
    }
}
constexpr int kScreenshotWidth = 540;
constexpr int kScreenshotHeight = 960;

void SetGlAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

/// SDL found a display to show the window on. Without one it may fall back
/// to its offscreen or dummy driver, whose window nobody sees and which the
/// player could never close: that counts as no display.
bool OnADisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
        SDL_SetError("no display (SDL's video driver is '%s')", driver ? driver : "none");
        return false;
    }
    return true;
}

/// The window and its context, released in reverse order.
struct Gl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool sdl = false;

    ~Gl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (sdl) SDL_Quit();
    }
    bool Open(int w, int h, Uint32 extraFlags) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
        sdl = true;
        if (!OnADisplay()) return false;
        SetGlAttributes();
        window = SDL_CreateWindow("Moneyhall", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | extraFlags);
        if (!window) return false;
        context = SDL_GL_CreateContext(window);
        if (!context) return false;
        int major = 0, minor = 0;
        SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
        SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
        return major > 3 || (major == 3 && minor >= 3);
    }
};

plat::KeyCode KeyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return plat::KeyCode::Escape;
        case SDLK_RETURN:
            return plat::KeyCode::Return;
        case SDLK_SPACE:
            return plat::KeyCode::Space;
        case SDLK_BACKSPACE:
            return plat::KeyCode::Backspace;
        case SDLK_TAB:
            return plat::KeyCode::Tab;
        case SDLK_LEFT:
            return plat::KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return plat::KeyCode::RightArrow;
        case SDLK_UP:
            return plat::KeyCode::UpArrow;
        case SDLK_DOWN:
            return plat::KeyCode::DownArrow;
        case SDLK_F1:
            return plat::KeyCode::F1;
        case SDLK_F12:
            return plat::KeyCode::F12;
        case SDLK_a:
            return plat::KeyCode::A;
        case SDLK_d:
            return plat::KeyCode::D;
        case SDLK_s:
            return plat::KeyCode::S;
        case SDLK_w:
            return plat::KeyCode::W;
        default:
            return plat::KeyCode::None;
    }
}

bool WriteScreenshot(const std::string& path, int w, int h) {
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    stbi_flip_vertically_on_write(1);  // OpenGL rows run bottom to top
    return stbi_write_png(path.c_str(), w, h, 3, pixels.data(), w * 3) != 0;
}

/// Window size for play: about 85 % of the display's height, portrait.
void PlaySize(int& w, int& h) {
    SDL_DisplayMode mode;
    h = 960;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.h > 0)
        h = std::clamp(mode.h * 85 / 100, 480, 1600);
    w = h * 9 / 16;
}

class Front {
  public:
    Front(const Options& o, Gl& gl, std::vector<InputStep> script)
        : m_o(o), m_script(std::move(script)), m_gl(gl) {}

    int Run();

  private:
    void HandleEvent(const SDL_Event& e);
    std::optional<mh::SimulatedAdService::Video> PlayingVideo() const;
    /// The event is input while an ad video plays: the video takes it (a
    /// press on its skip button skips it) and the game never sees it.
    bool VideoTakes(const SDL_Event& e);
    void Layout();
    plat::Vec2 ToView(int windowX, int windowY) const;
    void Draw();
    /// Pushes the script's input of drawn frame `frame` into SDL's queue.
    void PushScripted(int frame);
    /// Runs the script's state and shot steps of `frame` (after drawing).
    bool AfterDraw(int frame);

    const Options& m_o;
    std::vector<InputStep> m_script;
    size_t m_nextInput = 0, m_nextOutput = 0;
    float m_mouseX = 0, m_mouseY = 0;
    Gl& m_gl;
    Renderer m_renderer;
    ImFont* m_font = nullptr;
    plat::Rect m_view;
    int m_drawW = 1, m_drawH = 1, m_winW = 1, m_winH = 1;
    bool m_quit = false;
    bool m_minimised = false;
    bool m_videoShown = false;  ///< an ad video played at the last look
};

void Front::Layout() {
    SDL_GL_GetDrawableSize(m_gl.window, &m_drawW, &m_drawH);
    SDL_GetWindowSize(m_gl.window, &m_winW, &m_winH);
    m_view = plat::Screen::FitPortrait(m_drawW, m_drawH);
    plat::Screen::SetSize(static_cast<int>(m_view.width), static_cast<int>(m_view.height));
    FitCanvases(plat::Screen::width(), plat::Screen::height());
}

plat::Vec2 Front::ToView(int x, int y) const {
    const float sx = static_cast<float>(m_drawW) / static_cast<float>(std::max(1, m_winW));
    const float sy = static_cast<float>(m_drawH) / static_cast<float>(std::max(1, m_winH));
    // SDL counts from the top-left corner, the game view from its bottom-left.
    return {static_cast<float>(x) * sx - m_view.x,
            static_cast<float>(m_drawH) - static_cast<float>(y) * sy - m_view.y};
}

std::optional<mh::SimulatedAdService::Video> Front::PlayingVideo() const {
    mh::SimulatedAdService* ads = AdStandIn();
    return ads ? ads->Playing() : std::nullopt;
}

bool Front::VideoTakes(const SDL_Event& e) {
    const bool input = e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN ||
                       e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEWHEEL ||
                       e.type == SDL_KEYDOWN || e.type == SDL_KEYUP;
    if (!input || !PlayingVideo()) return false;
    if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
        const plat::Vec2 p = ToView(e.button.x, e.button.y);
        const plat::Rect skip = AdSkipButton(m_view.width, m_view.height);
        if (skip.Contains({p.x, m_view.height - p.y})) AdStandIn()->Skip();
    }
    return true;
}

void Front::HandleEvent(const SDL_Event& e) {
    auto& engine = plat::Engine::Get();
    // A recording takes the pointer from its script alone: the desktop's own
    // pointer (a window of another run mapped under it moves it, as the
    // window tests do on a shared display) would turn a scripted tap into a
    // drag or move it off its button.
    if (m_o.frames > 0 && IsPointerEvent(e) && PointerId(e) != kScriptedPointer) return;
    // A playing ad video is modal: the game gets no input while it plays.
    if (VideoTakes(e)) return;
    switch (e.type) {
        case SDL_QUIT:
            m_quit = true;
            break;
        case SDL_WINDOWEVENT:
            // A fixed-frame run (--frames, --screenshot, --input) is a
            // recording: it steps every drawn frame and must not depend on
            // when the desktop gives or takes focus (another window on the
            // same display, as in the window tests, takes it at any frame).
            if (m_o.frames > 0 && e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    plat::Input::FeedReleaseAll();
                    engine.SetFocus(false);
                    // No frames run while unfocused: commit what the focus
                    // handlers wrote now.
                    plat::PlayerPrefs::Save();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    engine.SetFocus(true);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    m_minimised = true;
                    plat::Input::FeedReleaseAll();
                    engine.SetFocus(false);
                    // No frames run while unfocused: commit what the focus
                    // handlers wrote now.
                    plat::PlayerPrefs::Save();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    m_minimised = false;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    Layout();
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEMOTION:
            plat::Input::FeedMouseMove(ToView(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const plat::Vec2 p = ToView(e.button.x, e.button.y);
            const int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                          : e.button.button == SDL_BUTTON_RIGHT  ? 1
                          : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                 : -1;
            if (b < 0) break;
            plat::Input::FeedMouseMove(p);
            // A press on the bars beside the view is not a touch of the game.
            if (down && !plat::Rect{0, 0, m_view.width, m_view.height}.Contains(p)) break;
            plat::Input::FeedMouseButton(b, down);
            break;
        }
        case SDL_MOUSEWHEEL: {
            float y = static_cast<float>(e.wheel.y);
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            plat::Input::FeedScroll({static_cast<float>(e.wheel.x), y});
            break;
        }
        case SDL_TEXTINPUT:
            plat::EventSystem::TypeText(e.text.text);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A text field being edited takes its editing keys.
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_BACKSPACE &&
                plat::EventSystem::TypeBackspace())
                break;
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_RETURN &&
                plat::EventSystem::TypeReturn())
                break;
            if (e.key.repeat) break;
            if (auto k = KeyOf(e.key.keysym.sym); k != plat::KeyCode::None)
                plat::Input::FeedKey(k, e.type == SDL_KEYDOWN);
            break;
        default:
            break;
    }
}

void Front::Draw() {
    glViewport(0, 0, m_drawW, m_drawH);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.05f, 0.05f, 0.07f, 1);  // the letterbox bars
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_renderer.DrawWorld(m_view);

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // ImGui would work in window points; our lists are in drawable pixels.
    ImGui::GetIO().DisplayFramebufferScale = ImVec2(1, 1);
    ImGui::GetIO().DisplaySize = ImVec2(static_cast<float>(m_drawW), static_cast<float>(m_drawH));
    ImGui::NewFrame();
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    m_renderer.DrawLabels(list, m_view, static_cast<float>(m_drawH), m_font);
    // The HUD and popups go on the same background list after the labels.
    DrawUi(list, m_view, static_cast<float>(m_drawH), m_font);
    if (auto video = PlayingVideo())
        DrawAdVideo(list, m_view, static_cast<float>(m_drawH), m_font, video->elapsed,
                    video->length);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Front::PushScripted(int frame) {
    using K = InputStep::Kind;
    for (; m_nextInput < m_script.size() && m_script[m_nextInput].frame <= frame; ++m_nextInput) {
        const InputStep& s = m_script[m_nextInput];
        SDL_Event e{};
        const Uint32 window = SDL_GetWindowID(m_gl.window);
        switch (s.kind) {
            case K::Down:
            case K::Up:
                e.type = s.kind == K::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                e.button.windowID = window;
                e.button.which = kScriptedPointer;
                e.button.button = SDL_BUTTON_LEFT;
                e.button.state = s.kind == K::Down ? SDL_PRESSED : SDL_RELEASED;
                e.button.clicks = 1;
                e.button.x = static_cast<int>(s.x);
                e.button.y = static_cast<int>(s.y);
                break;
            case K::Move:
                e.type = SDL_MOUSEMOTION;
                e.motion.windowID = window;
                e.motion.which = kScriptedPointer;
                e.motion.state = SDL_BUTTON_LMASK;
                e.motion.x = static_cast<int>(s.x);
                e.motion.y = static_cast<int>(s.y);
                break;
            case K::Wheel:
                e.type = SDL_MOUSEWHEEL;
                e.wheel.windowID = window;
                e.wheel.which = kScriptedPointer;
                e.wheel.y = static_cast<int>(s.y);
                e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
                break;
            case K::KeyDown:
            case K::KeyUp:
                e.type = s.kind == K::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
                e.key.windowID = window;
                e.key.state = s.kind == K::KeyDown ? SDL_PRESSED : SDL_RELEASED;
                e.key.keysym.sym = s.file == "backspace" ? SDLK_BACKSPACE
                                   : s.file == "return"  ? SDLK_RETURN
                                                         : SDLK_ESCAPE;
                break;
            case K::Text:
                // SDL's text events carry at most 31 bytes: longer text goes
                // in several, cut between characters.
                for (size_t at = 0; at < s.file.size();) {
                    size_t n = std::min<size_t>(s.file.size() - at, sizeof(e.text.text) - 1);
                    while (n > 0 && at + n < s.file.size() &&
                           (static_cast<unsigned char>(s.file[at + n]) & 0xC0) == 0x80)
                        --n;
                    SDL_Event t{};
                    t.type = SDL_TEXTINPUT;
                    t.text.windowID = window;
                    std::memcpy(t.text.text, s.file.data() + at, n);
                    SDL_PushEvent(&t);
                    at += n;
                }
                continue;
            default:
                continue;
        }
        SDL_PushEvent(&e);
    }
}

bool Front::AfterDraw(int frame) {
    using K = InputStep::Kind;
    bool ok = true;
    for (; m_nextOutput < m_script.size() && m_script[m_nextOutput].frame <= frame;
         ++m_nextOutput) {
        const InputStep& s = m_script[m_nextOutput];
        if (s.kind == K::State) {
            std::printf("%s\n", DescribeGameState(frame).c_str());
            std::fflush(stdout);
        } else if (s.kind == K::Shot && !WriteScreenshot(s.file, m_drawW, m_drawH)) {
            std::fprintf(stderr, "moneyhall: cannot write the screenshot to '%s'\n",
                         s.file.c_str());
            ok = false;
        }
    }
    return ok;
}

int Front::Run() {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplSDL2_InitForOpenGL(m_gl.window, m_gl.context);
    ImGui_ImplOpenGL3_Init("#version 330 core");
    // The fonts hold the glyphs of the language's texts: the language and
    // the data folder are known before the boot scene starts.
    if (!m_o.dataRoot.empty()) plat::Application::SetDataRoot(m_o.dataRoot);
    mh::LocalizeManager::SetLanguageOverride(m_o.language);
    m_font = LoadFonts(mh::LocalizeManager::StartLanguage());
    struct ImGuiDown {
        ~ImGuiDown() {
            ImGui_ImplOpenGL3_Shutdown();
            ImGui_ImplSDL2_Shutdown();
            ImGui::DestroyContext();
        }
    } imguiDown;
    if (!m_renderer.Init()) return 2;

    plat::Input::SetMouseEmulatesTouch(true);
    SDL_StartTextInput();
    // Links open in the browser when a player plays; a recording (a fixed
    // number of frames) only logs them.
    struct Opener {
        explicit Opener(bool browser) {
            if (browser) plat::Application::SetUrlOpener(OpenInBrowser);
        }
        ~Opener() { plat::Application::SetUrlOpener(nullptr); }
    } opener(m_o.frames <= 0);
    Layout();
    auto& engine = plat::Engine::Get();
    InstallAdStandIn(true, m_o.frames > 0);
    // No store on a desktop: the player confirms each store item in a
    // confirmation that says no payment is taken; the autoplayer's are
    // confirmed at once.
    mh::Store::Install(std::make_shared<mh::SimulatedStore>(m_o.autoplay));
    // A recording's wall clock follows its frames, as a headless run's does.
    if (m_o.frames > 0)
        plat::WallClock::FollowFrames(m_o.date.value_or(plat::WallClock::UtcNowMs()));
    if (!BootSceneFiles(m_o)) return 2;
    // --autoplay: the player stand-in plays in the window too (demos).
    std::optional<AutoPlayer> player;
    if (m_o.autoplay) player.emplace();
    // --world event: the bank shown first joins the event; the stand-in
    // waits for the event world.
    std::optional<EventStart> join;
    if (m_o.eventWorld) join.emplace();
    int exitCode = 0;
    auto step = [&] {
        engine.Step();
        if (join) {
            const EventStart::State state = join->Tick();
            if (state == EventStart::State::NoEvent) {
                std::fprintf(stderr, "moneyhall: %s\n", join->message().c_str());
                exitCode = 2;
                m_quit = true;
            }
            const mh::GameManager* gm = mh::GameManager::Instance();
            if (state != EventStart::State::Joined || !gm ||
                gm->m_idScene != mh::GlobalConfig::IE_SCENE_ID || !mh::PlayScene::isAppear)
                return;
            join.reset();
        }
        if (player) player->Tick();
    };

    const std::int64_t frame0 = engine.frameCount();
    const double tick = plat::Engine::kFrameSeconds;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double pending = 0;
    while (!m_quit && !engine.quitRequested()) {
        const int drawn = static_cast<int>(engine.frameCount() - frame0);
        PushScripted(drawn);
        SDL_Event e;
        while (SDL_PollEvent(&e)) HandleEvent(e);
        // A press held when a video starts would stay down for the game.
        const bool video = PlayingVideo().has_value();
        if (video && !m_videoShown) plat::Input::FeedReleaseAll();
        m_videoShown = video;
        const Uint64 now = SDL_GetPerformanceCounter();
        const double elapsed = static_cast<double>(now - last) / freq;
        last = now;

        FitCanvases(plat::Screen::width(), plat::Screen::height());
        if (m_o.frames > 0) {
            // Fixed frames: one step per drawn frame, whatever the clock says.
            step();
        } else if (m_minimised || !engine.hasFocus()) {
            pending = 0;
            SDL_WaitEventTimeout(nullptr, 100);  // idle until something happens
            continue;
        } else {
            pending = std::min(pending + elapsed, tick * kMaxStepsPerFrame);
            while (pending >= tick) {
                FitCanvases(plat::Screen::width(), plat::Screen::height());
                step();
                pending -= tick;
            }
        }
        Draw();
        if (!AfterDraw(drawn)) exitCode = 2;
        if (m_o.frames > 0 && engine.frameCount() - frame0 >= m_o.frames) {
            if (!m_o.screenshotPath.empty() &&
                !WriteScreenshot(m_o.screenshotPath, m_drawW, m_drawH)) {
                std::fprintf(stderr, "moneyhall: cannot write the screenshot to '%s'\n",
                             m_o.screenshotPath.c_str());
                exitCode = 2;
            }
            break;
        }
        SDL_GL_SwapWindow(m_gl.window);
    }
    // The ad service's last reports reach the queue while everything lives.
    if (mh::SimulatedAdService* ads = AdStandIn()) ads->Flush();
    engine.Quit();
    // Finishes the cloud writes still in flight, and the newer copy waiting
    // behind them, before the process ends.
    mh::CloudManager::FinishSaves();
    mh::CloudDatabase::InstallBackend(nullptr);
    plat::PlayerPrefs::Close();
    return exitCode;
}

}  // namespace

bool CanOpenWindow() {
    Gl gl;
    return gl.Open(64, 64, SDL_WINDOW_HIDDEN);
}

int RunWindow(const Options& o) {
    // A bad script stops the run before any window opens.
    std::vector<InputStep> script;
    if (!o.inputPath.empty()) {
        std::ifstream in(o.inputPath, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "moneyhall: cannot read the input script '%s'\n",
                         o.inputPath.c_str());
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto steps = ParseInputScript(text.str(), error);
        if (!steps) {
            std::fprintf(stderr, "moneyhall: %s: %s\n", o.inputPath.c_str(), error.c_str());
            return 2;
        }
        script = std::move(*steps);
    }
    int w = o.windowWidth, h = o.windowHeight;
    Gl gl;
    if (w <= 0 || h <= 0) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0 || !OnADisplay()) {
            SDL_Quit();
            return kNoWindow;
        }
        if (!o.screenshotPath.empty()) {
            w = kScreenshotWidth;
            h = kScreenshotHeight;
        } else {
            PlaySize(w, h);
        }
        SDL_Quit();
    }
    if (!gl.Open(w, h, SDL_WINDOW_RESIZABLE)) {
        std::fprintf(stderr, "moneyhall: no window: %s\n", SDL_GetError());
        return kNoWindow;
    }
    SDL_GL_SetSwapInterval(o.screenshotPath.empty() ? 1 : 0);
    SoundCard sound;
    Front front(o, gl, std::move(script));
    return front.Run();
}

}  // namespace app
