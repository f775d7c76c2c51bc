// The game in a web page: the same engine, content and scenes as the desktop game, driven by the
// browser's animation frames on its one thread. The page (web/lanedash.js) forwards pointer,
// key and visibility events to the ld_* functions below; progress lives in localStorage.
//
// A small hook for tests and bug reports, as script mode has: ld_eval("PersonajeController.
// CarrilActual") answers with the value as script mode prints it, ld_call runs an operation and
// ld_set writes a field; ld_repaint paints the frame on the canvas again, ld_paint_every_frame
// paints every frame whole (to compare), ld_frames_kept and ld_frames_in_part count the frames
// the canvas kept and those painted only where they changed.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <array>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/GameRegistry.h"
#include "app/ScriptExpr.h"
#include "level/progress.h"
#include "platform/audio/AudioSystem.h"
#include "platform/browser/BrowserCanvas.h"
#include "platform/browser/BrowserGamepads.h"
#include "platform/browser/BrowserStorage.h"
#include "platform/browser/PageJs.h"
#include "platform/engine/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderPass.h"
#include "platform/web/CanvasPainter.h"
#include "platform/web/PageGamepads.h"
#include "platform/web/PageInput.h"
#include "platform/web/StoragePrefs.h"

namespace {

using platform::InputEvent;

// The first frame, and the first after the page was hidden, have no previous one to measure
// from: each counts as one 60 Hz frame.
constexpr double kFreshFrame = 1.0 / 60.0;

// The browser's setting for less motion (the player's, for every site).
bool PrefersReducedMotion() {
    return EM_ASM_INT({
               return typeof matchMedia == 'function' &&
                              matchMedia('(prefers-reduced-motion: reduce)').matches
                          ? 1
                          : 0;
           }) != 0;
}

// Where the progress lives in the page's localStorage.
constexpr const char* kPrefsKey = "lanedash.prefs";

void Console(const std::string& line) {
    std::cout << line << std::endl;
}

platform::EngineOptions Options(platform::PrefStore& prefs) {
    platform::EngineOptions o;
    o.contentDir = LD_CONTENT_DIR;  // in the preloaded data package
    std::random_device rd;
    o.seed = (std::uint64_t{rd()} << 32) ^ rd();
    o.prefs = &prefs;
    o.headless = false;
    o.noStore = ld_page_sandbox() == 0;
    o.registerGame = game::RegisterGameComponents;
    return o;
}

class WebGame {
public:
    WebGame()
        : prefs_(storage_, kPrefsKey, Console, game::progress::SaveRules()),
          engine_(Options(prefs_)),
          painter_(canvas_),
          eval_(engine_) {
        world().log().SetEcho(Console);
        // A player who never chose starts with the browser's choice; a choice made in the
        // game's settings stays theirs.
        if (!prefs_.Entries().contains(game::progress::kReduceMotion))
            if (PrefersReducedMotion()) prefs_.SetInt(game::progress::kReduceMotion, 1);
        if (auto* audio = world().GetSystem<platform::AudioSystem>())
            audio->SetVibrator([](double s) { ld_page_vibrate(int(s * 1000 + 0.5)); });
        engine_.Launch();
    }

    platform::World& world() { return engine_.world(); }
    app::script::Evaluator& eval() { return eval_; }
    platform::PageInput& input() { return input_; }

    // One animation frame at the page's time (milliseconds).
    void Frame(double nowMs) {
        // A display much faster than the game's target rate (120 Hz and up) shows every other
        // frame, as the desktop frame limiter would; a 90 Hz one shows every frame.
        const int fps = world().display().targetFrameRate;
        if (lastMs_ >= 0 && fps > 0 && nowMs - lastMs_ < 0.65 * 1000.0 / fps) return;
        const double dt = lastMs_ < 0 ? kFreshFrame : (nowMs - lastMs_) / 1000.0;
        lastMs_ = nowMs;
        // Controllers are read, not told: what changed since the last frame is input now.
        platform::SamplePageGamepads(padSamples_);
        pads_.Update(padSamples_, world().input());
        Step(dt);
    }

    // Every frame painted whole (on: as the page painted before it kept frames and left out
    // what opaque rectangles write over; for comparing, in tests and benchmarks).
    void PaintEveryFrame(bool on) {
        paintEvery_ = on;
        painter_.SetCullHidden(!on);
    }
    // The frame on the canvas painted again now, with or without what opaque rectangles write
    // over: the picture is the same either way (the browser tests read it back).
    void Repaint(bool cull) {
        painter_.SetCullHidden(cull);
        painter_.Paint(lists_[next_], viewport_);
        painter_.SetCullHidden(!paintEvery_);
    }
    long framesKept() const { return framesKept_; }
    long framesInPart() const { return framesInPart_; }

    // Another page of the game stored progress: it comes into this page's memory.
    void StorageChanged() { prefs_.Refresh(); }

    // The page is hidden: the game pauses (through its pause control) before it stops getting
    // frames, and the frame after it comes back starts afresh instead of catching up.
    void Hidden() {
        input_.FocusLost(world().input());
        pads_.Forget();
        Step(0);
        lastMs_ = -1;
        painted_ = false;  // a hidden page's canvas may be dropped by the browser meanwhile
    }

private:
    void Step(double dt) {
        const double start = emscripten_get_now();
        viewport_ = platform::BrowserCanvas::PageViewport();
        world().Frame(dt);
        TellIfUnsaved();
        if (const bool awake = world().display().keepAwake; awake != keptAwake_) {
            ld_page_keep_awake(awake ? 1 : 0);
            keptAwake_ = awake;
        }
        Paint();
        ld_page_frame_done(emscripten_get_now() - start);
    }

    // A frame that draws the very same picture as the one on the canvas, at the same size, is
    // not painted again: the canvas keeps showing it, as the desktop window keeps its frame.
    // One that differs in a few small commands is painted only where they are.
    void Paint() {
        next_ ^= 1;
        platform::DrawList& list = lists_[next_];
        platform::BuildDrawList(world(), list);
        const platform::DrawList& shown = lists_[next_ ^ 1];
        const bool same = !paintEvery_ && painted_ && viewport_ == paintedViewport_;
        if (same && list.SameDrawing(shown)) {
            ++framesKept_;
            return;
        }
        // A few small commands changed (the death screen's border): painted where they are.
        if (same && painter_.PaintChanges(list, shown, viewport_)) {
            ++framesInPart_;
            return;
        }
        painter_.Paint(list, viewport_);
        paintedViewport_ = viewport_;
        painted_ = true;
    }

    // Once progress cannot be kept (storage switched off or full), the player is told so, once,
    // in the language they chose: the first write is the first launch's choice of language.
    void TellIfUnsaved() {
        if (toldUnsaved_ || !prefs_.Refused()) return;
        toldUnsaved_ = true;
        const int language = prefs_.GetInt(game::progress::kLanguage);
        ld_storage_note(std::string(game::progress::CannotSaveNote(language)).c_str());
    }

    platform::BrowserStorage storage_;
    platform::StoragePrefs prefs_;
    platform::Engine engine_;
    platform::BrowserCanvas canvas_;
    platform::CanvasPainter painter_;
    platform::PageInput input_;
    platform::PageGamepads pads_;
    std::vector<platform::PadSample> padSamples_;
    std::array<platform::DrawList, 2> lists_;  // this frame's and the one before
    int next_ = 0;
    platform::Viewport viewport_, paintedViewport_;
    bool painted_ = false, paintEvery_ = false;
    long framesKept_ = 0, framesInPart_ = 0;
    app::script::Evaluator eval_;
    double lastMs_ = -1;
    bool toldUnsaved_ = false;
    bool keptAwake_ = false;
};

std::unique_ptr<WebGame> page;  // the one game of the page
std::string answer;             // ld_eval's and ld_call's last answer, kept for the page to read

// A fault the game cannot go on from (a scene that does not load) stops the frames with a
// message, as the desktop game exits with one.
EM_BOOL OnFrame(double nowMs, void*) {
    try {
        page->Frame(nowMs);
        return EM_TRUE;
    } catch (const std::exception& e) {
        std::cerr << "lanedash: " << e.what() << std::endl;
        ld_page_stopped(e.what());
        return EM_FALSE;
    }
}

template <class Fn>
const char* Answer(Fn&& fn) {
    try {
        answer = platform::FormatValue(fn());
    } catch (const std::exception& e) {
        answer = std::string("error: ") + e.what();
    }
    return answer.c_str();
}

}  // namespace

extern "C" {

// phase: 0 down, 1 move, 2 up, 3 cancel; x, y in CSS pixels of the canvas.
EMSCRIPTEN_KEEPALIVE void ld_pointer(int phase, int id, int mouse, float x, float y) {
    if (!page || phase < 0 || phase > 3) return;
    page->input().Pointer(platform::PointerPhase(phase), id, mouse != 0, {x, y},
                          platform::BrowserCanvas::PageViewport(), page->world().input());
}

EMSCRIPTEN_KEEPALIVE void ld_key(int down, const char* key, int repeat) {
    if (page && key) page->input().Key(down != 0, key, repeat != 0, page->world().input());
}

EMSCRIPTEN_KEEPALIVE void ld_hidden() {
    if (page) page->Hidden();
}

EMSCRIPTEN_KEEPALIVE void ld_storage_changed() {
    if (page) page->StorageChanged();
}

EMSCRIPTEN_KEEPALIVE const char* ld_eval(const char* expr) {
    return Answer([&] {
        if (!page) throw std::runtime_error("the game has not started");
        const auto words = app::script::SplitWords(expr ? expr : "");
        return page->eval().Evaluate(words);
    });
}

EMSCRIPTEN_KEEPALIVE const char* ld_call(const char* path) {
    return Answer([&] {
        if (!page) throw std::runtime_error("the game has not started");
        const auto words = app::script::SplitWords(path ? path : "");
        if (words.empty()) throw std::runtime_error("call needs CLASS.OP");
        return page->eval().Call(words[0].text, std::span(words).subspan(1));
    });
}

EMSCRIPTEN_KEEPALIVE void ld_paint_every_frame(int on) {
    if (page) page->PaintEveryFrame(on != 0);
}

EMSCRIPTEN_KEEPALIVE void ld_repaint(int cull) {
    if (page) page->Repaint(cull != 0);
}

EMSCRIPTEN_KEEPALIVE double ld_frames_kept() {
    return page ? double(page->framesKept()) : 0;
}

EMSCRIPTEN_KEEPALIVE double ld_frames_in_part() {
    return page ? double(page->framesInPart()) : 0;
}

// path: CLASS.FIELD (or any path script mode's `set` takes); value: as a script writes it.
EMSCRIPTEN_KEEPALIVE const char* ld_set(const char* path, const char* value) {
    return Answer([&] {
        if (!page) throw std::runtime_error("the game has not started");
        const auto words = app::script::SplitWords(value ? value : "");
        page->eval().Set(path ? path : "", words);
        return platform::Value(true);
    });
}

}  // extern "C"

int main() {
    try {
        page = std::make_unique<WebGame>();
    } catch (const std::exception& e) {
        std::cerr << "lanedash: " << e.what() << std::endl;
        ld_page_stopped(e.what());
        return 1;
    }
    ld_page_listen();
    ld_storage_listen(kPrefsKey);
    emscripten_request_animation_frame_loop(OnFrame, nullptr);
    return 0;
}
