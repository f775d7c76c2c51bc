/*
 * Writes a session as script text and bends the live input and frame time to match what it wrote.
 * Begin writes the starting state, Frame then runs once ahead of each frame, and End comes last,
 * because a run of equal frames is held as a count until input, a new frame time or End forces it
 * out.
 */
#include "platform/ui/InputRecorder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Value.h"
#include "platform/time/Clock.h"

namespace platform {

namespace {

// What a script's dt may be: from the shortest frame a script steps to the game's longest.
constexpr double kMinDt = Clock::kMinFrame;

// A position or a stored float to its last bit, so the replay reads back the very value.
std::string Number(float v) {
    return FormatFloat(v, FloatDigits::Exact);
}

bool InGameArea(const InputEvent& e) {
    return e.x >= 0 && e.x <= 1 && e.y >= 0 && e.y <= 1;
}

bool IsPointer(const InputEvent& e) {
    using T = InputEvent::Type;
    return e.type == T::PointerDown || e.type == T::PointerMove || e.type == T::PointerUp;
}

}  // namespace

// Quotes the empty text, which would otherwise vanish from the line, and a leading '#', which
// would read as a comment; a '#' further in stays bare. For example, say "hi" becomes "say
// \"hi\"".
std::string ScriptWord(const std::string& text) {
    const bool bare =
        !text.empty() && text[0] != '#' && std::none_of(text.begin(), text.end(), [](char c) {
            return c == ' ' || c == '\t' || c == '"' || c == '\\' || c == '\r' || c == '\n';
        });
    if (bare) return text;
    std::string q = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            q += '\\', q += c;
        else if (c == '\r')
            q += "\\r";
        else if (c == '\n')
            q += "\\n";
        else
            q += c;
    }
    return q + "\"";
}

void InputRecorder::Begin(std::uint64_t seed, const prefs_format::Values& prefs,
                          const std::optional<std::string>& scene) {
    out_ << "# recorded by lanedash --record; replay with lanedash --script\n";
    out_ << "seed " << seed << "\n";
    out_ << "prefs clear\n";
    for (const auto& [key, value] : prefs) {
        if (const auto* i = std::get_if<std::int32_t>(&value))
            out_ << "prefs set-int " << ScriptWord(key) << " " << *i << "\n";
        else
            out_ << "prefs set-float " << ScriptWord(key) << " " << Number(std::get<float>(value))
                 << "\n";
    }
    if (scene)
        out_ << "load " << ScriptWord(*scene) << "\n";
    else
        out_ << "launch\n";
    out_.flush();
}

void InputRecorder::Normalise(InputQueue& events) {
    using T = InputEvent::Type;
    std::erase_if(events, [&](InputEvent& e) {
        if (!IsPointer(e)) return false;
        if (e.type == T::PointerDown) {
            // A second press while one is held is dropped, even under the same finger number.
            if (finger_ || !InGameArea(e)) return true;
            finger_ = e.finger;
        } else if (finger_ != e.finger) {
            // An empty finger_ also compares unequal, so moves and releases whose press was
            // dropped go too.
            return true;
        }
        if (e.type == T::PointerUp) finger_.reset();
        e.finger = 0;
        e.x = std::clamp(e.x, 0.0f, 1.0f);
        e.y = std::clamp(e.y, 0.0f, 1.0f);
        return false;
    });
}

void InputRecorder::Write(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::PointerDown:
            out_ << "touch down " << Number(e.x) << " " << Number(e.y);
            break;
        case T::PointerMove:
            out_ << "touch move " << Number(e.x) << " " << Number(e.y);
            break;
        case T::PointerUp:
            out_ << "touch up " << Number(e.x) << " " << Number(e.y);
            break;
        case T::KeyDown:
            out_ << "key down " << ScriptWord(e.key);
            break;
        case T::KeyUp:
            out_ << "key up " << ScriptWord(e.key);
            break;
        case T::FocusLost:
            out_ << "# focus lost";
            break;
    }
    out_ << "\n";
}

void InputRecorder::FlushSteps() {
    if (pendingSteps_ > 0) out_ << "step " << pendingSteps_ << "\n";
    pendingSteps_ = 0;
}

double InputRecorder::Frame(double dt, InputQueue& events) {
    Normalise(events);
    if (!events.empty()) {
        // The steps counted so far ran before this input, so they must be written above it.
        FlushSteps();
        for (const auto& e : events) Write(e);
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", std::clamp(dt, kMinDt, double{Clock::kMaxFrame}));
    // Compared as text, so times that round alike share a run: 0.0166667 and 0.0166671 both print
    // as 0.016667. dtText_ starts empty, so the first frame always writes its dt line.
    if (dtText_ != buf) {
        FlushSteps();
        dtText_ = buf;
        out_ << "dt " << dtText_ << "\n";
    }
    ++pendingSteps_;
    // The frame just counted is still only in pendingSteps_, so this flush does not carry it.
    out_.flush();
    // Parsed back from the written text, so the live frame runs on the same rounded time as the
    // replay.
    return std::strtod(buf, nullptr);
}

bool InputRecorder::End() {
    FlushSteps();
    out_.flush();
    return static_cast<bool>(out_);
}

}  // namespace platform
