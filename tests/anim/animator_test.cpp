/*
 * Drives an Animator through small JSON controllers and checks what it writes to objects and when
 * it changes state. Most tests build a controller with Animate(), set parameters, run whole frames
 * with Step() and then read the pose, the state name, the fault count or the log. A frame is 1/64
 * s, and the frame that enters a state shows its clip at time 0, which is why counts are written
 * as 1 + n: one frame to switch, n frames of playing. The event tests call Advance() on the
 * animator instead, so they can choose uneven time steps. Placeholders such as %BLEND% in the JSON
 * texts must be replaced before the text is parsed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "AnimTestWorld.h"
#include "platform/anim/AnimationSystem.h"

namespace animtest {
namespace {

// A banner in miniature: "Show" pops the object in (scale and an icon's colour over 0.25 s),
// it then rests in Shown; clearing "Show" hides it again.
const char* const kPopup = R"({
  "parameters": {"Show": {"type": "bool"}},
  "entry": "Hidden",
  "clips": {
    "Gone": {"tracks": [{"property": "localScale", "keys": [{"time": 0, "value": [0, 0]}]},
                        {"path": "Icon", "property": "sprite.alpha", "keys": [{"time": 0, "value": 0}]}]},
    "In": {"length": 0.25, "tracks": [
      {"property": "localScale", "keys": [{"time": 0, "value": [0, 0]}, {"time": 0.25, "value": [1, 1]}]},
      {"path": "Icon", "property": "sprite.color",
       "keys": [{"time": 0, "value": [1, 0, 0, 1]}, {"time": 0.25, "value": [0, 0, 1, 1]}]}]}
  },
  "states": {"Hidden": {"clip": "Gone"}, "In": {"clip": "In"}, "Shown": {}},
  "transitions": [
    {"from": "Hidden", "to": "In", "when": [{"param": "Show", "is": true}]},
    {"from": "In", "to": "Shown", "atEnd": true},
    {"from": "any", "to": "Hidden", "when": [{"param": "Show", "is": false}]%BLEND%}
  ]})";

// The 7 is the length of "%BLEND%". The replacement lands inside the last transition's object,
// right after its "when" array, so a non-empty blend must begin with a comma, as in `, "duration":
// 0.125`.
std::string PopupJson(const std::string& blend = "") {
    std::string s = kPopup;
    return s.replace(s.find("%BLEND%"), 7, blend);
}

// Members are initialised in the order declared: root must exist before icon takes it as parent,
// and icon before the sprite is added. The constructor body runs last and gives root a depth of 5,
// which a later check finds unchanged.
struct Popup : AnimWorld {
    Object& root = world.CreateObject("Popup");
    Object& icon = world.CreateObject("Icon", &root);
    FakeSprite& sprite = icon.Add<FakeSprite>();
    Animator& anim = Animate(root, PopupJson());
    Popup() { root.SetLocalPosition({0, 0, 5}); }
    float scale() const { return root.localScale().x; }
};

// Walks the whole life of the popup: Hidden, In, Shown and back to Hidden, checking the pose at
// each stop.
TEST_F(Popup, BoolParameterSwitchesStateAndPlaysItsClip) {
    sprite.color = {0.2f, 0.4f, 0.6f, 1};
    Step();
    EXPECT_EQ(anim.stateName(), "Hidden");
    EXPECT_EQ(scale(), 0);
    EXPECT_EQ(root.localScale().z, 1) << "[x, y] keys keep depth";
    EXPECT_EQ(sprite.color, (Color{0.2f, 0.4f, 0.6f, 0})) << "alpha writes alpha only";

    anim.SetBool("Show", true);
    Step();
    EXPECT_EQ(anim.stateName(), "In");
    EXPECT_EQ(scale(), 0) << "a state starts from its first key";
    // Clip time is now 8/64 = 0.125 of 0.25 s, so both tracks are at one half: scale 0.5, and red
    // to blue gives (0.5, 0, 0.5).
    Step(8);  // 0.125 s: half way
    EXPECT_FLOAT_EQ(scale(), 0.5f);
    EXPECT_EQ(sprite.color, (Color{0.5f, 0, 0.5f, 1}));
    // Sixteen frames after entry the clip time is exactly 0.25, its length. This frame writes the
    // last key but still reports In; the atEnd transition is taken one frame later.
    Step(8);
    EXPECT_FLOAT_EQ(scale(), 1);
    EXPECT_EQ(anim.stateName(), "In");
    Step();
    EXPECT_EQ(anim.stateName(), "Shown") << "atEnd waits for the clip to finish";
    EXPECT_FLOAT_EQ(scale(), 1) << "a state without a clip holds the pose";
    EXPECT_EQ(sprite.color, (Color{0, 0, 1, 1}));

    anim.SetBool("Show", false);
    Step();
    EXPECT_EQ(anim.stateName(), "Hidden");
    EXPECT_EQ(scale(), 0);
    // No clip has a position track, so the depth set by the fixture must survive the full cycle.
    EXPECT_EQ(root.localPosition().z, 5);
}

TEST_F(Popup, FinishedOneShotClipHoldsItsLastKeyAndLeavesThePropertyAlone) {
    Step();
    anim.SetBool("Show", true);
    // One frame enters In, then 16 frames bring the clip to its end at 0.25 s.
    Step(1 + 16);
    ASSERT_FLOAT_EQ(scale(), 1);
    // Game code takes the scale over once the clip has finished.
    root.SetLocalScale({2, 2, 1});
    // The first of these frames moves on to Shown, which has no clip. If the finished clip or the
    // clipless state kept writing its pose, the scale would go back to 1.
    Step(3);
    EXPECT_EQ(scale(), 2);
}

// Reduced motion: a track marked to hold still shows its first or last key all through the
// clip, while the clip keeps its length and its state changes their frames.
TEST_F(AnimWorld, ReducedMotionHoldsMarkedTracksStillAndKeepsTheClipsTimes) {
    // The pop-in's scale track, marked.
    std::string marked = PopupJson();
    // Both Gone and In have a scale track that opens with this text, so it alone cannot pick out
    // the right one. Adding the first key and the comma after it matches only In, since Gone's key
    // list closes after one key. The insertion point is the end of the shared opening, just before
    // "keys".
    const std::string track = R"({"property": "localScale", )";
    const std::string playing = track + R"("keys": [{"time": 0, "value": [0, 0]}, )";
    marked.insert(marked.find(playing) + track.size(), R"("stillAt": "end", )");
    Object& root = world.CreateObject("Popup");
    Object& icon = world.CreateObject("Icon", &root);
    FakeSprite& sprite = icon.Add<FakeSprite>();
    Animator& anim = Animate(root, marked);
    world.display().reduceMotion = true;
    Step();
    anim.SetBool("Show", true);
    Step();
    // The clip is at time 0 here, where the unmarked track would give 0. With stillAt "end" the
    // last key's value, 1, shows from the first frame.
    EXPECT_EQ(root.localScale().x, 1) << "popped in at once";
    Step(8);
    EXPECT_EQ(root.localScale().x, 1);
    EXPECT_EQ(sprite.color, (Color{0.5f, 0, 0.5f, 1})) << "an unmarked track still plays";
    Step(8);
    EXPECT_EQ(anim.stateName(), "In");
    Step();
    EXPECT_EQ(anim.stateName(), "Shown") << "the clip keeps its length";
    // With full motion the same controller plays the scale.
    world.display().reduceMotion = false;
    // One frame with Show off returns to Hidden, so that In is entered afresh. Eight frames after
    // entry the scale is half way again, which shows that the setting is not fixed into the
    // controller when it loads.
    anim.SetBool("Show", false);
    Step();
    anim.SetBool("Show", true);
    Step(1 + 8);
    EXPECT_FLOAT_EQ(root.localScale().x, 0.5f);
}

TEST_F(Popup, DisabledAnimatorNeitherAdvancesNorWrites) {
    Step();
    anim.SetBool("Show", true);
    // Four frames after entry the clip time is 4/64 = 0.0625 s, a quarter of the way, so held is
    // 0.25.
    Step(1 + 4);
    const float held = scale();
    ASSERT_GT(held, 0);
    anim.SetEnabled(false);
    root.SetLocalScale({3, 3, 1});
    anim.SetBool("Show", false);
    Step(20);
    EXPECT_EQ(scale(), 3) << "no writes while disabled";
    EXPECT_EQ(anim.stateName(), "In") << "no transitions while disabled";
    // Show has to be true again before the animator is enabled, or the "any" transition would take
    // it to Hidden on the next frame instead of letting In go on.
    anim.SetBool("Show", true);
    anim.SetEnabled(true);
    Step();
    // One more frame adds 1/64 s of a 0.25 s clip, a step of 0.0625: from 0.25 to 0.3125. The 20
    // disabled frames add nothing.
    EXPECT_FLOAT_EQ(scale(), held + 0.0625f) << "resumes where it stopped";
}

// Uses a second object with its own Icon child, since the fixture's animator has the controller
// without a blend.
TEST_F(Popup, TransitionDurationGlidesFromThePoseAtTheSwitch) {
    auto& other = world.CreateObject("Other");
    world.CreateObject("Icon", &other);
    // A duration of 0.125 s is 8 frames, so the two runs of four frames below check the middle and
    // the end of the blend.
    auto& a = Animate(other, PopupJson(R"(, "duration": 0.125)"));
    Step();
    a.SetBool("Show", true);
    Step(1 + 8);
    ASSERT_FLOAT_EQ(other.localScale().x, 0.5f);
    // The switch happens half way through In, so the blend must start from 0.5 and not from In's
    // last key: 0.5, then 0.25 after four frames, then 0 after eight.
    a.SetBool("Show", false);
    Step();  // enters Hidden: the pose at the switch
    EXPECT_FLOAT_EQ(other.localScale().x, 0.5f);
    Step(4);  // half the blend towards the Gone pose (0)
    EXPECT_FLOAT_EQ(other.localScale().x, 0.25f);
    Step(4);
    EXPECT_EQ(other.localScale().x, 0);
}

// Faults are counted per call but logged once per distinct message. Three SetBool calls and one
// GetBool on "Shwo" plus one SetFloat on a bool make 5 faults and only 2 log lines.
TEST_F(Popup, UnknownOrMistypedParameterIsIgnoredCountedAndLoggedOnce) {
    Step();
    for (int i = 0; i < 3; ++i) anim.SetBool("Shwo", true);
    anim.SetFloat("Show", 1);
    EXPECT_FALSE(anim.GetBool("Shwo"));
    Step();
    EXPECT_EQ(anim.stateName(), "Hidden");
    EXPECT_EQ(anim.faults(), 5);
    EXPECT_EQ(LogCount("no parameter \"Shwo\""), 1);
    EXPECT_EQ(LogCount("parameter \"Show\" is a bool, used as a float"), 1);
    EXPECT_EQ(LogCount("anims/Test.json"), 2) << "the log names the controller file";
}

// A pose held for many frames leaves its rest on the very next frame after a parameter is set,
// whichever way the game, a control or a script sets it.
TEST_F(Popup, AHeldPoseWakesTheFrameAfterAnyParameterSet) {
    // The script way passes the number 1 for a bool and also checks that the call reports no
    // error, which SetDynamic does by returning an empty string.
    const std::vector<std::pair<const char*, std::function<void(Animator&)>>> ways = {
        {"SetBool", [](Animator& a) { a.SetBool("Show", true); }},
        {"ToggleBool", [](Animator& a) { a.ToggleBool("Show"); }},
        {"script", [](Animator& a) { EXPECT_EQ(a.SetDynamic("param.Show", Value(1)), ""); }},
    };
    for (const auto& [way, set] : ways) {
        SCOPED_TRACE(way);
        // Puts Show back to false after the previous way set it, then rests for 30 frames so that
        // each way starts from a long-held Hidden pose. It also makes ToggleBool turn the
        // parameter on and not off.
        anim.SetBool("Show", false);
        Step(30);
        ASSERT_EQ(anim.stateName(), "Hidden");
        set(anim);
        // A single frame on purpose: a second one would let a late wake-up pass unnoticed.
        Step();
        EXPECT_EQ(anim.stateName(), "In");
    }
}

// SetDynamic returns an empty string on success and a message on refusal; GetDynamic returns false
// for a name it does not know.
TEST_F(Popup, ScriptReadsStateAndParametersAndSetsParameters) {
    Step();
    Value v;
    ASSERT_TRUE(anim.GetDynamic("state", v));
    EXPECT_EQ(FormatValue(v), "\"Hidden\"");
    EXPECT_EQ(anim.SetDynamic("param.Show", Value(1)), "") << "numbers convert like fields";
    ASSERT_TRUE(anim.GetDynamic("param.Show", v));
    EXPECT_EQ(FormatValue(v), "true");
    EXPECT_EQ(anim.SetDynamic("param.Nope", Value(true)), "unknown");
    EXPECT_FALSE(anim.GetDynamic("param.Nope", v));
    // Text does not convert to a bool, and the state can be read but not set. Neither refusal may
    // disturb Show, which is still true, so the Step below moves to In by the ordinary transition.
    EXPECT_NE(anim.SetDynamic("param.Show", Value("yes")), "");
    EXPECT_NE(anim.SetDynamic("state", Value("In")), "");
    Step();
    EXPECT_EQ(anim.stateName(), "In");
}

// Gone and In both have a track for "Icon", and the clips play for several frames, yet one line is
// logged. The scale tracks of the same clips still reach 0.5 half way through In.
TEST_F(Popup, MissingTrackTargetIsLoggedOnceWhileTheOtherTracksPlay) {
    auto& lone = world.CreateObject("Lone");  // no "Icon" child
    auto& a = Animate(lone, PopupJson());
    Step();
    a.SetBool("Show", true);
    Step(1 + 8);
    EXPECT_FLOAT_EQ(lone.localScale().x, 0.5f);
    EXPECT_EQ(LogCount("no object \"Icon\""), 1);
}

// Events: each fires once when the clip time passes it.
const char* const kEventClip = R"({
  "parameters": {"Go": {"type": "bool"}},
  "entry": "Idle",
  "clips": {"Run": {"length": %LEN%, "loop": %LOOP%,
                    "events": [{"time": %AT%, "call": "LoadLevel.LoadNewLevel"}]}},
  "states": {"Idle": {}, "Run": {"clip": "Run"}},
  "transitions": [{"from": "Idle", "to": "Run", "when": [{"param": "Go", "is": true}]},
                  {"from": "Run", "to": "Idle", "when": [{"param": "Go", "is": false}]}]})";

// Length, loop flag and event time are texts because they are pasted into the JSON as they stand.
// The name becomes the test's suffix, so it must be unique and hold only characters allowed in a
// test name.
struct EventCase {
    const char* name;
    const char* length;
    const char* loop;
    const char* at;
    std::vector<float> steps;  // Advance() calls after entering Run
    int fired;
};

// Clip() is static so that tests outside this parameterised fixture can build the same controller
// from a case of their own.
struct Events : AnimWorld, ::testing::WithParamInterface<EventCase> {
    static std::string Clip(const EventCase& c) {
        std::string s = kEventClip;
        auto put = [&](const std::string& k, const std::string& v) {
            s.replace(s.find(k), k.size(), v);
        };
        put("%LEN%", c.length);
        put("%LOOP%", c.loop);
        put("%AT%", c.at);
        return s;
    }
};

// Calling Advance() directly gives the animator exactly the time steps of the case, with no frame
// of the world in between. The two zero steps settle Idle and then enter Run without using up clip
// time, though an event at time 0 already fires on that entry.
TEST_P(Events, FireExactlyOnceEachTimeTheClipPassesThem) {
    const auto& c = GetParam();
    auto& o = world.CreateObject("T");
    auto& stub = o.Add<LoadLevelStub>();
    auto& a = Animate(o, Clip(c));
    a.Advance(0);
    a.SetBool("Go", true);
    a.Advance(0);  // enters Run at time 0
    for (float dt : c.steps) a.Advance(dt);
    EXPECT_EQ(stub.loads, c.fired);
    EXPECT_EQ(a.faults(), 0);
}

// Multiples of 1/64 add up exactly in a float, so 31 frames stop just short of 0.5 (0.484) and 32
// reach it. In a 0.25 s loop with the event at 0.125, one jump of 0.625 s passes it at 0.125,
// 0.375 and 0.625, hence three calls. A clip that does not loop must not repeat its event however
// far time runs past the end.
INSTANTIATE_TEST_SUITE_P(
    Clips, Events,
    ::testing::Values(
        EventCase{"AtItsTimeFrameByFrame", "1", "false", "0.5", std::vector<float>(64, 1 / 64.0f),
                  1},
        EventCase{"NotBeforeItsTime", "1", "false", "0.5", std::vector<float>(31, 1 / 64.0f), 0},
        EventCase{"OnTheFrameThatReachesIt", "1", "false", "0.5", std::vector<float>(32, 1 / 64.0f),
                  1},
        EventCase{"WhenOneFrameJumpsOverIt", "1", "false", "0.5", {0.25f, 2.0f, 2.0f}, 1},
        EventCase{"AtTimeZeroOnEntry", "1", "false", "0", {}, 1},
        EventCase{"AtTheEndOnlyOnce", "1", "false", "1", {0.5f, 0.5f, 0.5f, 0.5f}, 1},
        EventCase{"EveryLoop", "0.25", "true", "0.125", {0.25f, 0.25f, 0.25f}, 3},
        EventCase{"EveryLoopAJumpCrosses", "0.25", "true", "0.125", {0.625f}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimWorld, EventFiresAgainWhenTheStateIsEnteredAgain) {
    auto& o = world.CreateObject("T");
    auto& stub = o.Add<LoadLevelStub>();
    // Clip() reads only the length, loop and time; the name, steps and count are left blank as
    // nothing here uses them.
    auto& a = Animate(o, Events::Clip({"", "1", "false", "0.5", {}, 0}));
    Step();
    for (int round = 1; round <= 2; ++round) {
        a.SetBool("Go", true);
        // Forty frames after entry make 0.625 s, past the event at 0.5 but short of the clip's end
        // at 1.
        Step(1 + 40);
        a.SetBool("Go", false);
        Step();
        EXPECT_EQ(stub.loads, round);
    }
}

TEST_F(AnimWorld, EventOnAMissingComponentIsLoggedNotCalled) {
    auto& o = world.CreateObject("T");  // no LoadLevel here
    // The event is at time 0, so it is due as soon as Run is entered. The second frame gives a
    // repeat the chance to show up as a second log line.
    auto& a = Animate(o, Events::Clip({"", "1", "false", "0", {}, 0}));
    Step();
    a.SetBool("Go", true);
    Step(2);
    EXPECT_EQ(LogCount("this object has no LoadLevel"), 1);
}

// Time: scaled controllers stop at time scale 0, real-time ones go on.
const char* const kSlide = R"({
  %REAL%
  "entry": "Slide",
  "clips": {"Slide": {"tracks": [{"property": "position",
      "keys": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [64, 0]}]}]}},
  "states": {"Slide": {"clip": "Slide"}}})";

// Real time can be asked for by the component or by the controller file, and the last two cases
// set just one of them to show that either is enough.
struct TimeCase {
    const char* name;
    bool field;   // the Animator's realTime
    bool inFile;  // the controller's realTime
    float timeScale;
    float expectX;  // after 16 frames of 1/64 s
};

struct Time : AnimWorld, ::testing::WithParamInterface<TimeCase> {};

TEST_P(Time, ControllerAdvancesInItsClock) {
    const auto& c = GetParam();
    // The slide covers 64 units in 1 s, one unit per unscaled frame, so the expected x is simply
    // 16 frames times the rate: 16 in real time, 8 at half speed, 0 when stopped.
    std::string json = kSlide;
    json.replace(json.find("%REAL%"), 6, c.inFile ? R"("realTime": true,)" : "");
    auto& o = world.CreateObject("O");
    auto& a = Animate(o, json);
    a.SetRealTime(c.field);
    world.clock().SetTimeScale(c.timeScale);
    Step(1 + 16);
    EXPECT_FLOAT_EQ(o.localPosition().x, c.expectX);
}

INSTANTIATE_TEST_SUITE_P(Clocks, Time,
                         ::testing::Values(TimeCase{"ScaledStopsAtZero", false, false, 0, 0},
                                           TimeCase{"ScaledFollowsTheScale", false, false, 0.5f, 8},
                                           TimeCase{"RealTimeFieldIgnoresZero", true, false, 0, 16},
                                           TimeCase{"RealTimeFileIgnoresZero", false, true, 0, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

// Float and int conditions.
TEST_F(AnimWorld, FloatAndIntConditionsCompare) {
    auto& o = world.CreateObject("O");
    auto& a = Animate(o, R"({
      "parameters": {"Pause": {"type": "float", "default": 0}, "Level": {"type": "int"}},
      "entry": "Held",
      "states": {"Held": {}, "Open": {}, "Two": {}},
      "transitions": [{"from": "Held", "to": "Open", "when": [{"param": "Pause", ">=": 0.5}]},
                      {"from": "Open", "to": "Two", "when": [{"param": "Level", "==": 2},
                                                             {"param": "Pause", "<": 2}]}]})");
    Step();
    // Just under the threshold of 0.5, and held for three frames. The exact value 0.5 must then
    // pass, as the comparison is ">=".
    a.SetFloat("Pause", 0.49f);
    Step(3);
    EXPECT_EQ(a.stateName(), "Held");
    a.SetFloat("Pause", 0.5f);
    Step();
    EXPECT_EQ(a.stateName(), "Open");
    a.SetInt("Level", 1);
    Step();
    EXPECT_EQ(a.stateName(), "Open");
    a.SetInt("Level", 2);
    // Level now satisfies its condition but Pause breaks "< 2", so the state must stay. Lowering
    // Pause to 1 alone then completes the switch.
    a.SetFloat("Pause", 3);
    Step();
    EXPECT_EQ(a.stateName(), "Open") << "every condition must hold";
    a.SetFloat("Pause", 1);
    Step();
    EXPECT_EQ(a.stateName(), "Two");
    EXPECT_EQ(a.GetInt("Level"), 2);
    EXPECT_FLOAT_EQ(a.GetFloat("Pause"), 1);
}

// Covers bool, int, vector and float fields of two parts along with the object's own rotation and
// scale, in one clip of 1 s.
TEST_F(AnimWorld, PartFieldsOfEveryKindAreWrittenThroughTheirDeclaration) {
    auto& o = world.CreateObject("O");
    auto& s = o.Add<FakeSprite>();
    auto& l = o.Add<FakeLabel>();
    Animate(o, R"({"entry": "A", "states": {"A": {"clip": "A"}}, "clips": {"A": {"tracks": [
      {"property": "sprite.visible", "keys": [{"time": 0, "value": true}, {"time": 0.5, "value": false}]},
      {"property": "sprite.order", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 10}]},
      {"property": "sprite.size", "keys": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [2, 4]}]},
      {"property": "label.fontSize", "keys": [{"time": 0, "value": 40, "ease": "step"}, {"time": 1, "value": 80}]},
      {"property": "rotation", "keys": [{"time": 0, "value": 0, "ease": "easeIn"}, {"time": 1, "value": 90}]},
      {"property": "scale", "keys": [{"time": 0, "value": 2}]}]}}})");
    // At half time the order is 5 of 10, the size is (1, 2), and the visible track has just
    // reached its second key. The easeIn curve gives 0.5 cubed = 0.125, so the rotation is 11.25
    // degrees.
    Step(1 + 32);  // 0.5 s
    EXPECT_FALSE(s.visible);
    EXPECT_EQ(s.order, 5);
    EXPECT_EQ(s.size, (Vec2{1, 2}));
    EXPECT_EQ(l.fontSize, 40) << "a key's ease shapes the way to the next key: step holds";
    EXPECT_FLOAT_EQ(o.localRotation(), 90 * 0.125f);
    EXPECT_EQ(o.localScale(), (Vec3{2, 2, 1})) << "a number is a uniform scale";
    // The clip reaches 1 s, where the stepped track finally takes its last key.
    Step(32);
    EXPECT_EQ(l.fontSize, 80);
}

TEST_F(AnimWorld, ActiveTrackHidesAChildAndTheSystemSkipsInactiveAnimators) {
    auto& o = world.CreateObject("O");
    auto& child = world.CreateObject("Panel", &o);
    Animate(o, R"({"entry": "A", "states": {"A": {"clip": "A"}}, "clips": {"A": {"tracks": [
      {"path": "Panel", "property": "active", "keys": [{"time": 0, "value": false}, {"time": 0.5, "value": true}]},
      {"property": "position", "keys": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [1, 0]}]}]}}})");
    Step();
    EXPECT_FALSE(child.activeSelf());
    // Clip time is 0.5 s, the time of the second key. The animator sits on the parent, so it goes
    // on playing while the child is inactive.
    Step(32);
    EXPECT_TRUE(child.activeSelf());
    o.SetActive(false);
    // Read after deactivating, so that any further movement over the next 8 frames shows. The
    // count at the end stays 1: an inactive animator is skipped but remains registered.
    const float x = o.localPosition().x;
    Step(8);
    EXPECT_EQ(o.localPosition().x, x);
    EXPECT_EQ(world.GetSystem<AnimationSystem>()->count(), 1u);
}

TEST_F(AnimWorld, DestroyedAnimatorLeavesTheSystem) {
    auto& o = world.CreateObject("O");
    Animate(o, R"({"entry": "A", "states": {"A": {}}})");
    Step();
    world.Destroy(o);
    // The count is read after whole frames have run, not straight after Destroy(), so the test
    // does not demand that the animator leaves within the call itself.
    Step(2);
    EXPECT_EQ(world.GetSystem<AnimationSystem>()->count(), 0u);
}

}  // namespace
}  // namespace animtest
