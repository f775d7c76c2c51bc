// Recording a session as a script: the script replays to the state the live run ended in.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "RunProgram.h"
#include "platform/engine/Engine.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputRecorder.h"
#include "platform/ui/Slider.h"

using namespace platform;
using namespace rendertest;
using T = InputEvent::Type;

namespace {

InputEvent Pointer(T type, int finger, float x, float y) {
    return {type, finger, x, y, {}};
}
InputEvent Key(T type, const char* name) {
    return {type, 0, 0, 0, name};
}

// Canvas reference pixels (origin at the centre, y up) to an event's 0..1 game-area position.
float UnitX(float canvasX) {
    return 0.5f + canvasX / 1080;
}
float UnitY(float canvasY) {
    return 0.5f - canvasY / 1920;
}

// Exact decimal of a float, so the script compares the very value the live run had.
std::string Exact(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

struct RecordReplay : ::testing::Test {
    Engine engine{[] {
        EngineOptions o;
        o.contentDir = LD_SOURCE_DIR "/content";
        o.seed = 99;
        return o;
    }()};
    std::stringstream script;
    InputRecorder recorder{script};

    void Frame(double dt, std::vector<InputEvent> events = {}) {
        auto& queue = engine.world().input();
        queue = std::move(events);
        engine.world().Frame(recorder.Frame(dt, queue));
    }
    template <class C>
    C& Part(const char* object) {
        return *engine.world().Find(object)->Get<C>();
    }
};

TEST_F(RecordReplay, TheScriptEndsWhereTheLiveRunDid) {
    recorder.Begin(99, {{"Volume", 0.5f}, {"Runs", 3}}, std::string("Showcase"));
    engine.prefs().SetFloat("Volume", 0.5f);
    engine.prefs().SetInt("Runs", 3);
    engine.world().LoadSceneNow("Showcase");

    const float buttonX = UnitX(0), buttonY = UnitY(-405);
    const float sliderY = UnitY(-527);
    Frame(1.0 / 60);
    Frame(1.0 / 60);
    Frame(0.02, {Pointer(T::PointerDown, 0, buttonX, buttonY)});
    // A second finger while the first is held: the script has one pointer, so it goes.
    Frame(0.02, {Pointer(T::PointerDown, 2, UnitX(-400), 0.5f)});
    Frame(0.0171234, {Pointer(T::PointerUp, 0, buttonX, buttonY)});
    // A press in a letterbox bar reaches nothing and goes too.
    Frame(0.0171234,
          {Pointer(T::PointerDown, 1, -0.3f, 0.5f), Pointer(T::PointerUp, 1, -0.3f, 0.5f)});
    Frame(1.0 / 60, {Pointer(T::PointerDown, 3, UnitX(0), sliderY),
                     Pointer(T::PointerMove, 3, UnitX(120.5f), sliderY)});
    Frame(1.0 / 60, {Pointer(T::PointerUp, 3, UnitX(251.25f), sliderY + 0.3f)});
    Frame(1.0 / 60, {Key(T::KeyDown, "Right")});
    Frame(0.25);  // a stall: the game runs at most 0.1 s of it
    for (int i = 0; i < 4; ++i) Frame(1.0 / 60);
    ASSERT_TRUE(recorder.End());

    // The live run: the button click switched both runners, the stray finger pressed nothing,
    // the slider stopped where the finger left it and the key still holds its arrow.
    ASSERT_EQ(Part<Sprite>("Hero").mode(), DrawMode::Silhouette);
    ASSERT_EQ(Part<Sprite>("LeftArrow").mode(), DrawMode::Normal);
    ASSERT_EQ(Part<Sprite>("RightArrow").mode(), DrawMode::Silhouette);
    const float level = Part<Slider>("ShadowSlider").value;
    ASSERT_GT(level, 0.5f);
    ASSERT_LT(level, 1.0f);
    ASSERT_FLOAT_EQ(Part<Sprite>("HeroShadow").color.a, level);

    const std::string text = script.str();
    EXPECT_NE(text.find("seed 99\nprefs clear\nprefs set-int Runs 3\nprefs set-float Volume 0.5\n"
                        "load Showcase\ndt 0.016667\nstep 2\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("dt 0.100000\nstep 1\ndt 0.016667\nstep 4\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("touch down -"), std::string::npos) << text;

    const Clock& clock = engine.world().clock();
    const auto dir = ScratchDir();
    {
        std::ofstream out(dir / "replay.txt");
        out << text;
        out << "expect frame == " << clock.Frame() << "\n";
        out << "expect time == " << Exact(clock.Time()) << "\n";
        out << "expect Sprite@Hero.mode == silhouette\n";
        out << "expect Sprite@Twin.mode == silhouette\n";
        out << "expect Sprite@LeftArrow.mode == normal\n";
        out << "expect Sprite@RightArrow.mode == silhouette\n";
        out << "expect Slider@ShadowSlider.value == " << Exact(level) << "\n";
        out << "expect Button@RightHalf.presses == 1\n";
        out << "expect prefs.int Runs == 3\n";
    }
    const auto run = RunGame("--script replay.txt", dir);
    EXPECT_EQ(run.exitCode, 0) << run.output << "\n" << text;
    EXPECT_NE(run.output.find("9 passed, 0 failed"), std::string::npos) << run.output;
}

TEST(ScriptWordTest, QuotesWhatTheLexerWouldSplit) {
    EXPECT_EQ(ScriptWord("Showcase"), "Showcase");
    EXPECT_EQ(ScriptWord("Nivel 1"), "\"Nivel 1\"");
    EXPECT_EQ(ScriptWord("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(ScriptWord("line\r\nnext"), "\"line\\r\\nnext\"");
    EXPECT_EQ(ScriptWord("#tag"), "\"#tag\"");
    EXPECT_EQ(ScriptWord(""), "\"\"");
}

TEST(RecordCommand, ARecordingOfTheWindowedGameReplays) {
    const auto dir = ScratchDir();
    const auto run =
        RunGame("--scene Showcase --frames 4 --prefs prefs.json --record rec.txt", dir);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto replay = RunGame("--script rec.txt", dir);
    EXPECT_EQ(replay.exitCode, 0) << replay.output;
    EXPECT_NE(replay.output.find("0 passed, 0 failed"), std::string::npos) << replay.output;
    const auto bad = RunGame("--scene Showcase --frames 1 --record no/such/dir/rec.txt", dir);
    EXPECT_EQ(bad.exitCode, 1) << bad.output;
    EXPECT_NE(bad.output.find("no/such/dir/rec.txt"), std::string::npos) << bad.output;
}

}  // namespace
