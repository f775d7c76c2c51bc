#include "app/Desktop.h"

#include <chrono>
#include <exception>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <thread>

#include "app/CommandLine.h"
#include "app/GameRegistry.h"
#include "app/Screenshot.h"
#include "level/progress.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/FilePrefs.h"
#include "platform/prefs/WriteBehindPrefs.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderPass.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/ui/InputRecorder.h"
#include "platform/ui/UiSystem.h"

namespace app {

namespace {

using platform::Engine;
using platform::World;

// The first frame has no previous one to measure from: it counts as one 60 Hz frame.
constexpr double kFirstFrame = 1.0 / 60.0;

void Fail(const std::string& message) {
    std::cerr << "lanedash: " << message << "\n";
}

std::uint64_t PickSeed(const CommandLine& cl) {
    if (cl.seed) return *cl.seed;
    // A fresh game each launch; a recording writes the seed down so it replays the same.
    std::random_device rd;
    return (std::uint64_t{rd()} << 32) ^ rd();
}

platform::EngineOptions EngineOptionsFor(const std::filesystem::path& contentDir,
                                         platform::PrefStore* prefs, bool headless,
                                         std::uint64_t seed, bool offline) {
    platform::EngineOptions o;
    o.contentDir = contentDir;
    o.offline = offline;
    o.seed = seed;
    o.prefs = prefs;
    o.headless = headless;
    o.lateAudio = !headless;  // opened once the window shows its first frame
    o.registerGame = game::RegisterGameComponents;
    return o;
}

// The scene named on the command line, else the game's first. False (with a message) when it
// cannot load: a scene that is not there or bad content, which the caller exits 2 on, as for a
// bad command line.
bool OpenScene(Engine& engine, const CommandLine& cl) {
    try {
        if (cl.scene)
            engine.world().LoadSceneNow(*cl.scene);
        else
            engine.Launch();
        return true;
    } catch (const platform::LoadError& e) {
        Fail(std::string("cannot open the scene: ") + e.what());
        return false;
    }
}

int RunScreenshot(const CommandLine& cl) {
    std::unique_ptr<platform::FilePrefs> prefs;
    if (cl.prefs)
        prefs = std::make_unique<platform::FilePrefs>(*cl.prefs, platform::FilePrefs::Report{},
                                                      platform::FilePrefs::WallClock{},
                                                      game::progress::SaveRules());
    Engine engine(
        EngineOptionsFor(ContentDir(cl), prefs.get(), true, cl.seed.value_or(1), cl.offline));
    WireButtonSounds(engine.world());
    engine.world().log().SetEcho([](const std::string& line) { std::cerr << line << "\n"; });
    if (!OpenScene(engine, cl)) return 2;
    engine.Step(cl.frames.value_or(1));
    if (auto e = SaveScreenshot(engine.world(), *cl.screenshot); !e.empty()) {
        Fail(e);
        return 1;
    }
    return 0;
}

// Desktop-only keys: F11 switches fullscreen. They are taken out of the queue so the game (and
// a recording) never sees them.
void TakeDesktopKeys(platform::InputQueue& queue, platform::SdlWindow& window, World& world) {
    std::erase_if(queue, [&](const platform::InputEvent& e) {
        const bool key = e.type == platform::InputEvent::Type::KeyDown ||
                         e.type == platform::InputEvent::Type::KeyUp;
        if (!key || e.key != "F11") return false;
        if (e.type == platform::InputEvent::Type::KeyDown) {
            window.ToggleFullscreen();
            world.display().fullscreen = window.fullscreen();
        }
        return true;
    });
}

// The game's display wishes (frame rate, fullscreen), applied when they change.
class DisplaySync {
public:
    void Apply(World& world, platform::SdlWindow& window) {
        const platform::Display& d = world.display();
        if (applied_ && d.targetFrameRate == last_.targetFrameRate &&
            d.fullscreen == last_.fullscreen && d.orientation == last_.orientation)
            return;
        window.Apply(d);
        last_ = d;
        applied_ = true;
    }

private:
    platform::Display last_;
    bool applied_ = false;
};

int RunWindow(const CommandLine& cl) {
    const std::uint64_t seed = PickSeed(cl);
    // A dragged volume slider sets a value every frame: this store writes those behind the
    // frame, and everything else before its set returns.
    platform::WriteBehindPrefs prefs(cl.prefs.value_or(platform::FilePrefs::DefaultPath()), {},
                                     game::progress::SaveRules());
    std::ofstream recording;
    std::optional<platform::InputRecorder> recorder;
    if (cl.record) {
        recording.open(*cl.record, std::ios::binary | std::ios::trunc);
        if (!recording) return Fail("cannot write the recording " + *cl.record), 1;
    }

    // The content loads and the first scene is built while the window opens: each takes a few
    // milliseconds, and neither needs the other before the first frame. Nothing of the engine
    // calls SDL until then (the sound device opens after the first frame). The font is read
    // there too, first: the window's text needs it, and it needs nothing of SDL. (The save
    // file stays read here, before: read on that thread, which then starts the store's writer,
    // it held the first frame back by more than a millisecond.)
    platform::WindowOptions wo;
    wo.fullscreen = cl.fullscreen;
    std::promise<std::unique_ptr<platform::FontFace>> font;
    wo.font = [ready = std::make_shared<std::future<std::unique_ptr<platform::FontFace>>>(
                   font.get_future())] { return ready->get(); };
    std::unique_ptr<Engine> built;
    bool opened = false;
    std::exception_ptr failure;
    std::thread loader([&] {
        try {
            font.set_value(std::make_unique<platform::FontFace>(wo.fontFile));
        } catch (...) {
            font.set_exception(std::current_exception());  // the window reports it
        }
        try {
            built = std::make_unique<Engine>(
                EngineOptionsFor(ContentDir(cl), &prefs, false, seed, cl.offline));
            WireButtonSounds(built->world());
            built->world().log().SetEcho(
                [](const std::string& line) { std::cerr << line << "\n"; });
            if (cl.fullscreen) built->world().display().fullscreen = true;
            built->world().display().keyboard = true;
            if (cl.record) {
                recorder.emplace(recording);
                recorder->Begin(seed, prefs.Entries(), cl.scene);
            }
            opened = OpenScene(*built, cl);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    std::optional<platform::SdlWindow> window;
    std::string windowError;
    try {
        window.emplace(wo);
    } catch (const std::exception& e) {
        windowError = e.what();
    } catch (...) {
        windowError = "unknown failure";
    }
    loader.join();
    if (failure) std::rethrow_exception(failure);
    if (!opened) return window.reset(), 2;
    if (!window) return Fail("cannot open the window: " + windowError), 1;
    Engine& engine = *built;
    World& world = engine.world();

    DisplaySync display;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (int frame = 0; !cl.frames || frame < *cl.frames; ++frame) {
        const platform::WindowSignals signals = window->PollEvents(world.input());
        if (signals.quit) break;
        if (signals.focusLost) prefs.Flush();  // the player may not come back
        TakeDesktopKeys(world.input(), *window, world);
        const auto now = Clock::now();
        double dt = frame == 0 ? kFirstFrame : std::chrono::duration<double>(now - last).count();
        last = now;
        if (recorder) dt = recorder->Frame(dt, world.input());
        world.Frame(dt);
        display.Apply(world, *window);
        platform::BuildDrawList(world, window->NextList());
        window->PresentNext();
        if (frame == 0)
            if (auto* audio = world.GetSystem<platform::AudioSystem>()) audio->device().Open();
    }
    // The window closes now, whatever the sound driver's thread is doing.
    if (auto* audio = world.GetSystem<platform::AudioSystem>()) audio->device().ReleaseAtExit();
    if (recorder && !recorder->End())
        return Fail("the recording " + *cl.record + " is incomplete"), 1;
    return 0;
}

}  // namespace

void WireButtonSounds(World& world) {
    auto* ui = world.GetSystem<platform::UiSystem>();
    auto* audio = world.GetSystem<platform::AudioSystem>();
    if (ui && audio && !ui->hasSoundPlayer())
        ui->SetSoundPlayer([audio](const auto& clip, float v) { audio->PlayOneShot(clip, v); });
}

int RunDesktop(const CommandLine& options) {
    try {
        return options.screenshot ? RunScreenshot(options) : RunWindow(options);
    } catch (const std::exception& e) {
        Fail(e.what());
        return 1;
    }
}

}  // namespace app
