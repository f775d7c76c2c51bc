#pragma once
// The engine assembled: registry, content, preference store and world, with every engine
// subsystem installed and the game's components registered. Tests, script mode and the desktop
// loop all start here; the headless ones step it at a fixed frame time.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Content.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/PrefStore.h"

namespace platform {

class AudioDevice;

struct EngineOptions {
    std::filesystem::path contentDir;
    std::uint64_t seed = 1;
    // The frame time Step uses (seconds).
    double frameTime = 1.0 / 60.0;
    // The store the game reads and writes; null: an in-memory store owned by the engine.
    PrefStore* prefs = nullptr;
    // No window and no sound device (tests, script mode): backends that draw or play stay
    // silent.
    bool headless = true;
    // The sound device opens only when the loop says (AudioDevice::Open), so a window shows its
    // first frame before a sound card, or the lack of one, is dealt with (the desktop loop).
    bool lateAudio = false;
    // The sound device, made by the caller (a test that records the mix); none: the silent
    // device when headless, else the system's.
    std::function<std::unique_ptr<AudioDevice>()> audioDevice;
    // No network, whatever the system says: the store's purchase service cannot be reached.
    bool offline = false;
    // The platform has no store (a web browser): purchasing is unavailable (NoStore).
    bool noStore = false;
    // Registers the game's component classes; the engine layer knows none of them.
    std::function<void(Registry&)> registerGame;
};

class Engine {
public:
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    World& world() { return *world_; }
    Registry& registry() { return registry_; }
    Content& content() { return content_; }
    PrefStore& prefs() { return *prefs_; }
    // Swaps the store (a cleared file store is a new one); the world follows.
    void SetPrefs(PrefStore& p);
    const EngineOptions& options() const { return options_; }

    double frameTime() const { return options_.frameTime; }
    void SetFrameTime(double seconds) { options_.frameTime = seconds; }
    // Frames of the fixed frame time.
    void Step(std::int64_t frames);
    // As many frames as make up the given seconds, rounded up; returns how many ran.
    std::int64_t RunSeconds(double seconds);
    // The frames of a run, rounded up; 0 for no time or a frame time that is not positive, and
    // at most kMaxFrames (a ratio past it, or not a number, is that many).
    static std::int64_t FramesFor(double seconds, double frameTime);
    static constexpr std::int64_t kMaxFrames = std::int64_t{1} << 62;

    // The scene a launch of the game opens: "firstScene" of content/game.json. Throws LoadError.
    std::string FirstScene() const;
    // Opens the first scene, as a launch of the program does. Throws LoadError.
    void Launch();

    // How many pairs of colliders touch right now (script mode's count.contacts); 0 until the
    // collision system provides the count.
    int ContactCount() const { return contactCount_ ? contactCount_() : 0; }
    void SetContactCounter(std::function<int()> count) { contactCount_ = std::move(count); }

private:
    EngineOptions options_;
    Registry registry_;
    Content content_;
    std::unique_ptr<MemoryPrefs> ownPrefs_;
    PrefStore* prefs_;
    std::unique_ptr<World> world_;
    std::function<int()> contactCount_;
};

}  // namespace platform
