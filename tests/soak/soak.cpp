// A soak of the whole game: hours of random play over every scene, as fast as the machine runs
// them, with nothing held back for fear of a crash. Each frame may bring touches (on a control
// or anywhere), keys, a lost focus or a scene load (in either language); the store's purchases
// are answered every way the sandbox can (its dialogue, a completion, another product, a
// failure) and the network comes and goes; the frame time stays fixed or varies, past the
// game's longest frame too; every few frames the screen is drawn offscreen, as the window
// would. Every simulated hour prints the peak resident memory of that hour (sampled once a
// simulated second).
//
//   lanedash_soak [--hours H | --minutes M] [--seed N] [--dt fixed|varied] [--content DIR]
//                 [--report-minutes M] (a report each M simulated minutes instead of each hour)
//
// Built with the sanitizers (tools/soak.sh), any fault stops the run with a report; a clean run
// exits 0 after its last hour.
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define LD_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LD_SOAK_ASAN 1
#endif
#endif
#ifdef LD_SOAK_ASAN
#include <sanitizer/allocator_interface.h>
#endif

#include "app/GameRegistry.h"
#include "level/progress.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/FilePrefs.h"
#include "platform/purchasing/PurchasingSystem.h"
#include "platform/purchasing/SandboxStore.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderPass.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"

namespace {

using platform::InputEvent;

struct Options {
    double minutes = 60;
    double reportMinutes = 60;  // the peak resident memory of each such period is reported
    std::uint64_t seed = 1;
    bool variedDt = false;
    std::string content = LD_CONTENT_DIR;
};

// The resident set now, in bytes.
double ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    double pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

// The bytes the game holds on the heap now. Under the address sanitizer the resident set also
// carries the sanitizer's own books (freed blocks it keeps per size class, shadow pages), which
// grow with the variety of what was ever allocated; the live heap is the game's own.
double LiveHeapBytes() {
#ifdef LD_SOAK_ASAN
    return static_cast<double>(__sanitizer_get_current_allocated_bytes());
#else
    return -1;
#endif
}

// Keys a player (or a cat on the keyboard) presses.
constexpr const char* kKeys[] = {"Left",  "Right", "A",    "D", "Escape", "Return",
                                 "Space", "Up",    "Down", "W", "S",      "F11",
                                 "Tab",   "Q",     "1",    "2", "3",      "Backspace"};

// The products a completion may carry instead of the one asked for.
constexpr const char* kProducts[] = {"onedollarsdonation", "fivedollarsdonation",
                                     "tendollarsdonation", "nosuchproduct"};

// Frame times a machine may give: steady rates, hitches, a stall past the longest frame.
constexpr double kFrameTimes[] = {1.0 / 60, 1.0 / 30, 1.0 / 120, 1.0 / 144, 0.05,
                                  0.1,      0.25,     1.0 / 90,  0.001};

class Soak {
public:
    explicit Soak(const Options& o)
        : options_(o),
          rng_(o.seed),
          prefsDir_(PrefsDir()),
          prefs_(
              prefsDir_ + "/prefs.json", [](const std::string&) {}, {},
              game::progress::SaveRules()),
          engine_(EngineOptions()),
          scenes_(engine_.content().ListDir("scenes")) {
        world().log().SetEcho([this](const std::string&) { ++logLines_; });
    }
    ~Soak() {
        std::error_code ec;
        std::filesystem::remove_all(prefsDir_, ec);
    }

    int Run() {
        world().LoadSceneNow(engine_.FirstScene());
        const double end = options_.minutes * 60, period = options_.reportMinutes * 60;
        double nextSample = 1, peak = 0, heap = 0;
        int report = 1;
        for (long frames = 1;; ++frames) {
            Act();
            world().Frame(FrameTime());
            if (frames % kDrawEvery == 0) Draw();
            const double simulated = world().clock().RealTime();
            if (simulated < nextSample) continue;
            nextSample += 1;  // the resident set, once a simulated second
            peak = std::max(peak, ResidentBytes());
            heap = std::max(heap, LiveHeapBytes());
            if (simulated + 1e-9 < report * period && simulated < end) continue;
            Report(report, frames, peak, heap);
            if (simulated >= end) return 0;
            ++report;
            peak = heap = 0;
        }
    }

private:
    static constexpr int kDrawEvery = 4;  // a frame drawn in four: text and art caches churn

    platform::World& world() { return engine_.world(); }

    platform::EngineOptions EngineOptions() {
        platform::EngineOptions e;
        e.contentDir = options_.content;
        e.seed = options_.seed;
        e.prefs = &prefs_;
        e.headless = true;
        e.registerGame = game::RegisterGameComponents;
        return e;
    }

    static std::string PrefsDir() {
        std::string templ = (::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
        templ += "/lanedash-soak-XXXXXX";
        if (!::mkdtemp(templ.data())) throw std::runtime_error("cannot make " + templ);
        return templ;
    }

    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    float Unit() { return std::uniform_real_distribution<float>(0, 1)(rng_); }

    void Push(InputEvent e) { world().input().push_back(std::move(e)); }

    // A finger or key let go of some frames after its press.
    struct Held {
        InputEvent release;
        int frames;
    };

    void Act() {
        for (auto& h : held_) --h.frames;
        for (auto it = held_.begin(); it != held_.end();) {
            if (it->frames > 0) {
                ++it;
                continue;
            }
            Push(it->release);
            it = held_.erase(it);
        }
        if (Chance(0.03)) TapControl();
        if (Chance(0.01)) Touch(Unit(), Unit());
        if (Chance(0.004)) Drag();
        if (Chance(0.02)) Key(kKeys[Below(std::size(kKeys))]);
        if (Chance(0.0005)) Push({InputEvent::Type::FocusLost, 0, 0, 0, {}});
        if (Chance(1.0 / (60 * 45))) {
            // Either language: each screen sets its texts as it starts.
            if (Chance(0.5)) prefs_.SetInt(game::progress::kLanguage, Below(2));
            world().LoadScene(scenes_[Below(scenes_.size())]);
        }
        Store();
    }

    // How the sandbox answers the next purchase, told once each purchase has taken the last
    // answer (so the queue stays one long); and a network that now and then goes away.
    void Store() {
        auto* purchasing = platform::FindPurchasing(world());
        auto* sandbox = platform::FindSandbox(world());
        if (!purchasing || !sandbox) return;
        if (sandbox->dialogueOpen() && !dialogueWasOpen_) ++dialogues_;
        dialogueWasOpen_ = sandbox->dialogueOpen();
        purchases_ = sandbox->purchasesStarted();
        if (sandbox->purchasesStarted() >= answeredUpTo_) {
            answeredUpTo_ = sandbox->purchasesStarted() + 1;
            using Answer = platform::SandboxStore::Answer;
            switch (Below(6)) {
                case 0:
                    sandbox->QueueAnswer(Answer::Complete());
                    break;
                case 1:
                    sandbox->QueueAnswer(Answer::Other(kProducts[Below(std::size(kProducts))]));
                    break;
                case 2:
                    sandbox->QueueAnswer(Answer::Fail(static_cast<platform::PurchaseFailure>(
                        Below(static_cast<int>(platform::PurchaseFailure::Unknown) + 1))));
                    break;
                default:  // the dialogue most of all: it is where a player can get stuck
                    sandbox->QueueAnswer(Answer::Dialogue());
                    break;
            }
        }
        if (Chance(1.0 / (60 * 120))) {
            offline_ = !offline_;
            purchasing->OverrideReachability(
                offline_ ? std::optional(platform::NetworkReachability::NotReachable)
                         : std::nullopt);
        }
    }

    void Press(InputEvent down, InputEvent up) {
        Push(std::move(down));
        held_.push_back({std::move(up), 1 + Below(Chance(0.2) ? 120 : 12)});
    }

    void Touch(float x, float y) {
        const int finger = 1 + Below(3);
        Press({InputEvent::Type::PointerDown, finger, x, y, {}},
              {InputEvent::Type::PointerUp, finger, x, y, {}});
    }

    void Key(const char* key) {
        Press({InputEvent::Type::KeyDown, 0, 0, 0, key}, {InputEvent::Type::KeyUp, 0, 0, 0, key});
    }

    // A drag across the screen, as on a slider.
    void Drag() {
        const float y = Unit();
        Push({InputEvent::Type::PointerDown, 4, Unit(), y, {}});
        for (int i = 0; i < 3; ++i) Push({InputEvent::Type::PointerMove, 4, Unit(), y, {}});
        held_.push_back({{InputEvent::Type::PointerUp, 4, Unit(), y, {}}, 1 + Below(30)});
    }

    // A touch on one of the controls on screen (buttons and sliders), where a player aims.
    void TapControl() {
        std::vector<platform::Vec2> at;
        for (const auto& obj : world().objects()) {
            if (!obj->activeInHierarchy()) continue;
            const bool control =
                obj->Get<platform::Button>() != nullptr || obj->Get<platform::Slider>() != nullptr;
            if (!control) continue;
            if (auto place = platform::PlaceOnCanvas(*obj)) at.push_back(place->position);
        }
        if (at.empty()) return Touch(Unit(), Unit());
        const platform::Vec2 p = at[Below(at.size())];
        Touch(0.5f + p.x / platform::kCanvasWidth, 0.5f - p.y / platform::kCanvasHeight);
    }

    double FrameTime() {
        if (!options_.variedDt) return 1.0 / 60;
        if (Chance(1.0 / 60)) dt_ = kFrameTimes[Below(std::size(kFrameTimes))];
        return dt_;
    }

    void Draw() {
        platform::BuildDrawList(world(), list_);
        if (!screen_) screen_.emplace(270, 480);
        screen_->Render(list_);
    }

    void Report(int n, long frames, double peak, double heap) {
        std::printf("%s %d: peak RSS %.1f MB", options_.reportMinutes == 60 ? "hour" : "period", n,
                    peak / (1 << 20));
        if (heap >= 0) std::printf(", peak live heap %.1f MB", heap / (1 << 20));
        std::printf(", %ld frames, %zu objects in %s, %ld log lines, %d purchases, %d dialogues\n",
                    frames, world().objects().size(), world().ActiveScene().c_str(), logLines_,
                    purchases_, dialogues_);
        std::fflush(stdout);
    }

    Options options_;
    std::mt19937_64 rng_;
    std::string prefsDir_;
    platform::FilePrefs prefs_;
    platform::Engine engine_;
    std::vector<std::string> scenes_;
    std::vector<Held> held_;
    double dt_ = 1.0 / 60;
    platform::DrawList list_;
    std::optional<platform::OffscreenRenderer> screen_;
    long logLines_ = 0;
    int answeredUpTo_ = 0;  // the purchase count at which the next answer is due
    bool offline_ = false;
    bool dialogueWasOpen_ = false;
    int purchases_ = 0, dialogues_ = 0;
};

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!v) return false;
        ++i;
        if (a == "--hours" || a == "--minutes") {
            char* end = nullptr;
            const double n = std::strtod(v, &end);
            if (*end || !(n > 0)) return false;
            o.minutes = a == "--hours" ? n * 60 : n;
        } else if (a == "--report-minutes") {
            char* end = nullptr;
            o.reportMinutes = std::strtod(v, &end);
            if (*end || !(o.reportMinutes > 0)) return false;
        } else if (a == "--seed") {
            const auto* end = v + std::strlen(v);
            if (std::from_chars(v, end, o.seed).ptr != end) return false;
        } else if (a == "--dt") {
            if (std::string_view(v) != "fixed" && std::string_view(v) != "varied") return false;
            o.variedDt = std::string_view(v) == "varied";
        } else if (a == "--content") {
            o.content = v;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: lanedash_soak [--hours H | --minutes M] [--seed N] "
                     "[--dt fixed|varied] [--content DIR] [--report-minutes M]\n");
        return 2;
    }
    return Soak(o).Run();
}
