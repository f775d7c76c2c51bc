// The script commands. Commands() is the one table of them: a new command is a function here
// and a line in that table.
#include <charconv>
#include <cmath>
#include <limits>

#include "app/Screenshot.h"
#include "app/ScriptDump.h"
#include "app/ScriptPurchase.h"
#include "app/ScriptSession.h"

namespace app::script {

namespace {

using platform::InputEvent;

// Checks the words after the command's own name. The handlers index args right after this call, so
// they rely on Fail not returning.
void Arity(std::span<const Word> args, std::size_t n, const char* usage) {
    if (args.size() != n) Fail(std::string("usage: ") + usage);
}

template <class T>
T Whole(const Word& w, T min, const char* what) {
    // The whole word must be the number: "1.5" stops at the dot and is refused. The test against
    // min comes last, when v holds a parsed value. Parsing reads text, while the message quotes
    // raw.
    T v{};
    const auto* end = w.text.data() + w.text.size();
    const auto r = std::from_chars(w.text.data(), end, v);
    if (w.text.empty() || r.ec != std::errc() || r.ptr != end || v < min)
        Fail(std::string(what) + " takes a whole number" + (min == 0 ? " 0 or more" : "") +
             ", got " + w.raw);
    return v;
}

double Number(const Word& w, const char* what) {
    double d;
    if (!ParseNumber(w.text, d)) Fail(std::string(what) + " takes a number, got " + w.raw);
    return d;
}

// --- the run ----------------------------------------------------------------------------------

void Seed(Session& s, std::span<const Word> a) {
    Arity(a, 1, "seed N");
    s.world().random().Seed(Whole<std::uint64_t>(a[0], 0, "seed"));
}

void FrameTime(Session& s, std::span<const Word> a) {
    Arity(a, 1, "dt SECONDS");
    const double dt = Number(a[0], "dt");
    // The game clock cuts any frame to kMaxFrame: a longer dt would silently not be what ran.
    // Below kMinFrame a second is more frames than a command may run.
    constexpr double kMin = platform::Clock::kMinFrame;
    // The small allowances keep a dt written in decimal from being refused for rounding at either
    // limit. The negated first test also refuses a NaN, for which a plain "less than" would be
    // false.
    if (!(dt >= kMin - 1e-12) || dt > platform::Clock::kMaxFrame + 1e-9)
        Fail("dt takes seconds from " + platform::FormatValue(kMin) +
             " to 0.1 (the game's longest frame), got " + a[0].raw);
    s.engine().SetFrameTime(dt);
}

void Launch(Session& s, std::span<const Word> a) {
    Arity(a, 0, "launch");
    // A first scene given in the session's options replaces the engine's own choice.
    if (s.options().firstScene.empty())
        s.engine().Launch();
    else
        s.world().LoadSceneNow(s.options().firstScene);
}

void Load(Session& s, std::span<const Word> a) {
    Arity(a, 1, "load SCENE");
    s.world().LoadSceneNow(a[0].text);
}

// One command runs at most a day of game time (ScriptOptions::maxRunSeconds) and a bounded
// number of frames (maxFramesPerCommand): more is a slip of the keyboard, not a test.
std::string Limit(const Session& s) {
    const double max = s.options().maxRunSeconds;
    // The words "a day" stand only for a limit exactly equal to kDayOfGameTime; another limit is
    // shown as its number, such as "60 s".
    return max == kDayOfGameTime ? std::string("a day") : platform::FormatValue(max) + " s";
}

// what opens the message and should name the command as typed: "step 900" gives "step 900 is 900
// frames; ...".
void CheckFrames(const Session& s, std::int64_t frames, const std::string& what) {
    const std::int64_t max = s.options().maxFramesPerCommand;
    if (frames > max)
        Fail(what + " is " + std::to_string(frames) + " frames; one command runs at most " +
             std::to_string(max));
}

void Step(Session& s, std::span<const Word> a) {
    Arity(a, 1, "step N");
    const auto frames = Whole<std::int64_t>(a[0], 0, "step");
    CheckFrames(s, frames, "step " + a[0].raw);
    const double max = s.options().maxRunSeconds, dt = s.engine().frameTime();
    // The frame count alone does not bound game time, since dt can change. With dt 0.1 and a limit
    // of 60 s, step 601 would be 60.1 s and is refused; the message gives the largest count for
    // the current dt.
    if (static_cast<double>(frames) * dt > max)
        Fail("step runs at most " + Limit(s) + " of game time (" +
             std::to_string(platform::Engine::FramesFor(max, dt)) +
             " frames of the current dt), got " + a[0].raw);
    s.engine().Step(frames);
}

void Run(Session& s, std::span<const Word> a) {
    Arity(a, 1, "run SECONDS");
    const double secs = Number(a[0], "run");
    // Written as a negated range so that a NaN is refused too. It comes before FramesFor, which
    // therefore gets only a finite time within the limit.
    if (!(secs >= 0 && secs <= s.options().maxRunSeconds))
        Fail("run takes seconds from 0 to " + Limit(s) + ", got " + a[0].raw);
    const double dt = s.engine().frameTime();
    // A short dt can turn an allowed time into too many frames: 60 s at dt 0.001 is about 60000.
    // The message names dt because changing it changes the count.
    CheckFrames(s, platform::Engine::FramesFor(secs, dt),
                "run " + a[0].raw + " at dt " + platform::FormatValue(dt));
    s.engine().RunSeconds(secs);
}

// --- preferences ----------------------------------------------------------------------------

void Prefs(Session& s, std::span<const Word> a) {
    // The first word picks the subcommand and is counted by the Arity calls below, so KEY is a[1]
    // and V is a[2].
    if (a.empty()) Fail("usage: prefs clear | prefs set-int KEY V | prefs set-float KEY V");
    const std::string& what = a[0].text;
    if (what == "clear") {
        Arity(a, 1, "prefs clear");
        s.ClearPrefs();
    } else if (what == "set-int") {
        Arity(a, 3, "prefs set-int KEY V");
        // Read as 64 bits so that a value just past the 32-bit range, such as 3000000000, still
        // parses and gets the message below. Whole refuses values under the 32-bit minimum, so the
        // later cast cannot change the number.
        const auto v =
            Whole<std::int64_t>(a[2], std::numeric_limits<std::int32_t>::min(), "prefs set-int");
        if (v > std::numeric_limits<std::int32_t>::max())
            Fail("prefs set-int takes a 32-bit whole number, got " + a[2].raw);
        s.engine().prefs().SetInt(a[1].text, static_cast<std::int32_t>(v));
    } else if (what == "set-float") {
        Arity(a, 3, "prefs set-float KEY V");
        const float v = platform::ToFloat(Number(a[2], "prefs set-float"));
        // Tested after the narrowing, because a double such as 1e39 is finite yet beyond the
        // largest float, about 3.4e38.
        if (!std::isfinite(v))
            Fail("prefs set-float takes a number a float can hold, got " + a[2].raw);
        s.engine().prefs().SetFloat(a[1].text, v);
    } else {
        Fail("unknown prefs command \"" + what + "\" (clear, set-int, set-float)");
    }
}

// --- the game -------------------------------------------------------------------------------

void Call(Session& s, std::span<const Word> a) {
    if (a.empty()) Fail("usage: call CLASS.OPERATION [ARGS...]");
    // The operation's name goes on in its raw form; the remaining words are its arguments, and
    // there may be none.
    s.eval().Call(a[0].raw, a.subspan(1));
}

void Set(Session& s, std::span<const Word> a) {
    // Two words are the least, not the exact count: everything after PATH is passed on together as
    // the value.
    if (a.size() < 2) Fail("usage: set PATH VALUE");
    s.eval().Set(a[0].raw, a.subspan(1));
}

// --- input ----------------------------------------------------------------------------------

InputEvent::Type Phase(const Word& w, InputEvent::Type down, InputEvent::Type up,
                       const char* usage) {
    // Touch deals with "move" before calling this, so another word is a usage error for both touch
    // and key.
    if (w.text == "down") return down;
    if (w.text == "up") return up;
    Fail(std::string("usage: ") + usage);
}

void Touch(Session& s, std::span<const Word> a) {
    constexpr const char* kUsage = "touch down|up|move X Y (X and Y from 0 to 1 across the screen)";
    Arity(a, 3, kUsage);
    InputEvent e{};
    e.type = a[0].text == "move"
                 ? InputEvent::Type::PointerMove
                 : Phase(a[0], InputEvent::Type::PointerDown, InputEvent::Type::PointerUp, kUsage);
    const double x = Number(a[1], "touch"), y = Number(a[2], "touch");
    // Checked as doubles before the narrowing to float; both edges, 0 and 1, are allowed.
    if (x < 0 || x > 1 || y < 0 || y > 1) Fail(std::string("usage: ") + kUsage);
    e.x = static_cast<float>(x);
    e.y = static_cast<float>(y);
    // Only queues the event: no frame runs here, so a script needs a later step or run to play it.
    s.world().input().push_back(std::move(e));
}

void Key(Session& s, std::span<const Word> a) {
    constexpr const char* kUsage = "key down|up NAME";
    Arity(a, 2, kUsage);
    InputEvent e{};
    e.type = Phase(a[0], InputEvent::Type::KeyDown, InputEvent::Type::KeyUp, kUsage);
    // The key name is passed on unchecked, so a misspelt one is queued without an error.
    e.key = a[1].text;
    s.world().input().push_back(std::move(e));
}

// The script's one controller: plugged in and pulled out, its buttons by SDL's names, its left
// stick from -1 to 1.
void Pad(Session& s, std::span<const Word> a) {
    constexpr const char* kUsage =
        "pad connect | pad disconnect | pad down|up BUTTON | pad axis leftx VALUE";
    // All pad subcommands use this one index, so connect, buttons and axis speak of the same
    // controller.
    constexpr int kPad = 0;
    if (a.empty()) Fail(std::string("usage: ") + kUsage);
    platform::GamepadInput& pads = s.pads();
    auto& queue = s.world().input();
    const std::string& what = a[0].text;
    if (what == "connect" || what == "disconnect") {
        Arity(a, 1, what == "connect" ? "pad connect" : "pad disconnect");
        if (what == "connect") return pads.Connect(kPad);
        if (!pads.connected(kPad)) Fail("pad disconnect: no pad is connected");
        return pads.Disconnect(kPad, queue);
    }
    // Stands before the remaining subcommands are told apart, so button and axis input needs an
    // earlier connect. Without a pad, even an unknown subcommand gets this message.
    if (!pads.connected(kPad)) Fail("pad " + what + ": no pad is connected (pad connect first)");
    if (what == "down" || what == "up") {
        Arity(a, 2, "pad down|up BUTTON");
        // An unknown button fails here, with the full list of accepted names, before anything
        // reaches the queue.
        if (!platform::GamepadInput::IsButton(a[1].text)) {
            std::string names;
            for (const auto n : platform::GamepadInput::Buttons())
                names += (names.empty() ? "" : ", ") + std::string(n);
            Fail("pad " + what + ": unknown button " + a[1].raw + " (" + names + ")");
        }
        return pads.Button(kPad, a[1].text, what == "down", queue);
    }
    if (what == "axis") {
        Arity(a, 3, "pad axis leftx VALUE");
        if (a[1].text != "leftx") Fail("pad axis: unknown axis " + a[1].raw + " (leftx)");
        const double v = Number(a[2], "pad axis");
        if (v < -1 || v > 1) Fail("pad axis takes a value from -1 to 1, got " + a[2].raw);
        return pads.Axis(kPad, "leftx", static_cast<float>(v), queue);
    }
    Fail(std::string("usage: ") + kUsage);
}

// --- checks ---------------------------------------------------------------------------------

void Print(Session& s, std::span<const Word> a) {
    if (a.empty()) Fail("usage: print EXPR");
    // All the words together form one expression, so it needs no quotes around it.
    const platform::Value v = s.eval().Evaluate(a);
    s.Print(JoinRaw(a) + " = " + platform::FormatValue(v));
}

void Expect(Session& s, std::span<const Word> a) {
    constexpr const char* kUsage = "expect EXPR OP VALUE (OP: == != < <= > >= ~=)";
    // Finds the first unquoted comparison word; a quoted "==" stays part of the expression. In
    // "expect a.b == 3" op becomes 1, leaving a.b on the left and 3 on the right. With no operator
    // op ends at a.size(), which the next check refuses, as it does an empty side.
    std::size_t op = 0;
    while (op < a.size() && (a[op].quoted || !IsComparison(a[op].text))) ++op;
    if (op == 0 || op + 1 >= a.size()) Fail(std::string("usage: ") + kUsage);
    const auto expr = a.first(op);
    const auto expected = a.subspan(op + 1);
    // Evaluated once, so the value compared is also the one a failure prints.
    const platform::Value actual = s.eval().Evaluate(expr);
    const std::string line = std::to_string(s.line());
    // A comparison that does not hold is counted and printed rather than sent through Fail, unlike
    // a malformed expect.
    if (Compare(actual, a[op].text, expected)) {
        s.Passed();
        s.Print("ok: line " + line);
    } else {
        s.Failed();
        s.Print("FAIL: line " + line + ": " + JoinRaw(expr) + " = " +
                platform::FormatValue(actual) + ", expected " + a[op].text + " " +
                JoinRaw(expected));
    }
}

// The whole scene's state (app/ScriptDump.h), for comparing two builds frame by frame.
void Dump(Session& s, std::span<const Word> a) {
    Arity(a, 0, "dump");
    std::string text = DumpWorld(s.world());
    // Needs a dump of at least one character, and expects the last one to be its line end.
    text.pop_back();  // Print ends the line
    s.Print(text);
}

// --- the store's purchase service -----------------------------------------------------------

void Shop(Session& s, std::span<const Word> a) {
    // No Arity here: the words go on as they are, and PurchaseCommand has to deal with their
    // number and meaning.
    PurchaseCommand(s.world(), a);
}

// --- pictures -------------------------------------------------------------------------------

void Screenshot(Session& s, std::span<const Word> a) {
    Arity(a, 1, "screenshot FILE.png");
    const std::string& file = a[0].text;
    // Tested before the name and before any drawing, so a run with screenshots off writes no file.
    if (!s.options().screenshots) Fail("screenshots are off in this run");
    if (file.size() < 5 || !file.ends_with(".png"))
        Fail("screenshot writes PNG: give a file name ending in .png, got " + a[0].raw);
    // Uses the default canvas, 1080 x 1920. A returned message means the picture failed and
    // becomes the command's error.
    if (auto e = SaveScreenshot(s.world(), a[0].text); !e.empty()) Fail(e);
}

}  // namespace

// Built on the first call and then shared, so the reference stays valid. The key is the word a
// script uses, which can differ from the function's name: "dt" runs FrameTime and "purchase" runs
// Shop. std::less<> allows a lookup by string_view without making a std::string.
const std::map<std::string, Command, std::less<>>& Commands() {
    static const std::map<std::string, Command, std::less<>> table = {
        {"seed", Seed},     {"dt", FrameTime},  {"prefs", Prefs},
        {"launch", Launch}, {"load", Load},     {"step", Step},
        {"run", Run},       {"call", Call},     {"set", Set},
        {"touch", Touch},   {"key", Key},       {"pad", Pad},
        {"print", Print},   {"expect", Expect}, {"screenshot", Screenshot},
        {"purchase", Shop}, {"dump", Dump},
    };
    return table;
}

}  // namespace app::script
