/*
 * Each run starts in ScriptFixture, which hands its options to a script runner and returns the
 * exit code with the printed text. The options name the content folder and the registration
 * function that makes the test components known. Scripts then work on Gauge through the fields and
 * operations it describes, or through its dynamic members. Input takes another path: InputWatch
 * installs an InputProbe in the world when it wakes, the probe logs events as they pass, and the
 * Events operation reads that log back.
 */
#pragma once
// Runs scripts in-process against the fixture content, with the engine tests' Counter and two
// components of our own: a Gauge (float, bool, vector, colour and text fields, dynamic
// "param.NAME" members, operations with results) and an InputWatch that sees the input queue as
// the control-routing system would.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "app/ScriptRunner.h"
#include "core/TestComponents.h"
#include "platform/core/Describe.h"

namespace scripttest {

using namespace platform;

class Gauge : public Component {
public:
    LD_COMPONENT(Gauge)
    float level = 0.5f;
    bool lit = false;
    Vec2 size{1, 2};
    Color tint = Color::White();
    // The embedded quotes make any script that prints or compares this text deal with quote
    // characters inside a value.
    std::string title = "Best \"run\"";
    ObjectHandle anchor;
    // Keys carry the whole member name, "param." included. The transparent std::less<> lets find
    // take a string_view without building a string.
    std::map<std::string, Value, std::less<>> params{{"param.Speed", 1.0f}};

    std::string picked, said;

    void Fill(float v) { level = v; }
    void Pick(ObjectHandle o) { picked = o ? o->name() : "none"; }
    void Say(std::string text) { said = std::move(text); }
    bool IsFull() { return level >= 1; }
    // Draws from the world's generator, not one of its own, so the result depends on that
    // generator's state.
    int Lane(int min, int max) { return world().random().Range(min, max); }
    bool Jumped() { return object().TeleportedSinceCollision(); }
    void Describe(Fields& f) override {
        f.value("level", level).range(0, 1).value("lit", lit).value("size", size);
        f.value("tint", tint).ref("anchor", anchor).required();
        f.value("title", title);
        f.op("Fill", &Gauge::Fill).op("IsFull", &Gauge::IsFull).op("Lane", &Gauge::Lane);
        f.op("Jumped", &Gauge::Jumped).op("Pick", &Gauge::Pick).op("Say", &Gauge::Say);
        f.state("picked", picked).state("said", said);
    }
    bool GetDynamic(std::string_view name, Value& out) override {
        auto it = params.find(name);
        if (it == params.end()) return false;
        out = it->second;
        return true;
    }
    // An empty return means success; other text is the reason for refusal. Unknown names are
    // refused, not added, and an int is stored as a float (3 becomes 3.0f), so a parameter keeps
    // its type.
    std::string SetDynamic(std::string_view name, const Value& v) override {
        auto it = params.find(name);
        if (it == params.end()) return "unknown";
        if (!v.As<float>() && !v.As<int>()) return "a parameter takes a number";
        double d;
        v.ToNumber(d);
        it->second = static_cast<float>(d);
        return "";
    }
};

// Writes down each input event in the routing phase, where the UI system would route it.
class InputProbe : public System {
public:
    std::string seen;
    // Entries are joined with "; " and are not cleared between frames, so two key events read
    // "keydown Left; keyup Left".
    void Input(World& w) override {
        for (const InputEvent& e : w.input()) {
            if (!seen.empty()) seen += "; ";
            switch (e.type) {
                case InputEvent::Type::PointerDown:
                    seen += "down";
                    break;
                case InputEvent::Type::PointerUp:
                    seen += "up";
                    break;
                case InputEvent::Type::PointerMove:
                    seen += "move";
                    break;
                case InputEvent::Type::KeyDown:
                    seen += "keydown";
                    break;
                case InputEvent::Type::KeyUp:
                    seen += "keyup";
                    break;
                case InputEvent::Type::FocusLost:
                    seen += "focus";
                    break;
            }
            // An event without a key is logged with its position, and that includes a focus loss.
            if (e.key.empty())
                seen += " " + FormatValue(e.x) + " " + FormatValue(e.y);
            else
                seen += " " + e.key;
        }
    }
};

class InputWatch : public Component {
public:
    LD_COMPONENT(InputWatch)
    void Awake() override {
        // Several watches in one world share a single probe, so an event is logged once.
        if (!world().GetSystem<InputProbe>()) world().AddSystem(std::make_unique<InputProbe>());
    }
    // Awake has to run first, since it adds the probe read here.
    std::string Events() { return world().GetSystem<InputProbe>()->seen; }
    void Describe(Fields& f) override { f.op("Events", &InputWatch::Events); }
};

inline void RegisterScriptTestComponents(Registry& r) {
    testcomp::RegisterTestComponents(r);
    r.Add<Gauge>();
    r.Add<InputWatch>();
}

struct Result {
    int code;
    std::string out;
};

struct ScriptFixture : ::testing::Test {
    app::ScriptOptions options;
    ScriptFixture() {
        options.contentDir = LD_SOURCE_DIR "/tests/fixtures/content";
        options.registerComponents = RegisterScriptTestComponents;
    }
    // Builds a new runner for each call from the options as they stand, so a test can change them
    // beforehand.
    Result Run(const std::string& script) const {
        std::ostringstream out;
        const int code = app::ScriptRunner(options).Run(script, out);
        return {code, out.str()};
    }
};

}  // namespace scripttest
