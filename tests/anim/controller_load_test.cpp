/*
 * Writes controller and scene files into a scratch directory and loads them through the content
 * library, checking both the controllers that load and the messages for those that do not. The
 * helpers assemble a valid controller from pieces, so a bad case usually swaps in one faulty piece
 * and states the JSON path its message must name. Refusal() turns a load into a string, which the
 * table of bad cases compares with the expected text. The remaining tests load whole scenes, to
 * cover the order in which components wake and how an error inside a controller is reported
 * through the scene that uses it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AnimTestWorld.h"
#include "ScratchDir.h"

namespace animtest {
namespace {

namespace fs = std::filesystem;

// Content in a fresh directory per test, so each case is a real file the library reads.
struct TempContent {
    // Must stay above root, which is a reference into it: members are initialised in the order
    // declared.
    test_support::ScratchDir scratch;
    const fs::path& root = scratch.path();
    TempContent() {
        fs::create_directories(root / "content" / "anims");
        fs::create_directories(root / "content" / "scenes");
    }
    // The path is relative to the content directory. The stream is a temporary that closes at the
    // end of the statement, so the text is on disk before a caller goes on to load it.
    void Write(const std::string& rel, const std::string& text) const {
        std::ofstream(root / "content" / rel) << text;
    }
};

// The order of the bases matters. TempContent is built first, so its root and directories exist
// when AnimWorld's constructor receives the content path; swapped, the constructor would read a
// reference not yet bound.
struct ControllerFiles : TempContent, AnimWorld {
    ControllerFiles() : AnimWorld((root / "content").string()) {}

    // The message of the refusal, or "" when the controller loads.
    std::string Refusal(const std::string& name, const std::string& json) {
        // The file is written before the load, under the same name that Get() then asks for, so a
        // message can be checked against that file name.
        Write("anims/" + name + ".json", json);
        try {
            // Only LoadError counts as a refusal. Another kind of exception passes through and
            // fails the test instead of being taken for a proper message.
            content.Get<AnimController>(name);
        } catch (const LoadError& e) {
            return e.what();
        }
        return "";
    }
};

// A well-formed controller; each case replaces one piece of it.
std::string ControllerJson(const std::string& track, const std::string& transition = "",
                           const std::string& extraClip = "") {
    // Track may hold several tracks joined by commas. The extra clip text goes after the closed
    // "tracks" array but still inside clip C, so it must begin with a comma. Without a transition
    // of its own, a case gets the switch from A to B when Show is true.
    return R"({"parameters": {"Show": {"type": "bool"}, "Pause": {"type": "float", "default": 1}},
      "entry": "A", "states": {"A": {"clip": "C"}, "B": {}},
      "clips": {"C": {"tracks": [)" +
           track + "]" + extraClip + R"(}},
      "transitions": [)" +
           (transition.empty()
                ? R"({"from": "A", "to": "B", "when": [{"param": "Show", "is": true}]})"
                : transition) +
           "]}";
}

// The default key holds a plain number, so a case about a property's name need give nothing else.
// Properties that take a vector, bool or colour must bring their own keys.
std::string Track(const std::string& property,
                  const std::string& keys = R"([{"time": 0, "value": 1}])",
                  const std::string& path = "") {
    return R"({"path": ")" + path + R"(", "property": ")" + property + R"(", "keys": )" + keys +
           "}";
}

// Wraps one condition in a valid transition from A to B, so that a fault in it is found at
// transitions[0].when[0].
std::string When(const std::string& cond) {
    return R"({"from": "A", "to": "B", "when": [)" + cond + "]}";
}

// A valid track for cases whose fault lies elsewhere. Its only key is at time 0, so it adds no
// length to the clip, which the looping case relies on.
const std::string kGood = Track("position", R"([{"time": 0, "value": [0, 0]}])");

// The name doubles as the controller's file name and the test's suffix, so it must be unique among
// the cases and made of letters, digits or underscores.
struct BadCase {
    const char* name;
    std::string json;
    std::string where;  // after "content/anims/NAME.json: "
};

// Each case gets a fresh fixture, and with it a scratch directory and content library of its own.
struct BadController : ControllerFiles, ::testing::WithParamInterface<BadCase> {};

// Looks for the expected text anywhere in the message, so a case may give just the start of a
// longer explanation, as "sprite has no field" does. A controller that loads yields an empty
// message, which cannot contain the text, so wrongly accepting a case fails too.
TEST_P(BadController, IsRefusedNamingTheFileAndTheJsonPath) {
    const auto& c = GetParam();
    const std::string message = Refusal(c.name, c.json);
    const std::string expected = "content/anims/" + std::string(c.name) + ".json: " + c.where;
    EXPECT_NE(message.find(expected), std::string::npos)
        << "got:      " << message << "\nexpected: " << expected;
}

// The paths count from 0 and point at the piece to blame: with times 0.5 then 0.2 it is keys[1],
// the later key that breaks the order. With vectors of two and then three numbers it is again
// keys[1], as the first key sets the size. A length of 1 with a key at 2 is blamed on the length.
// Cases about parameters, the entry or the states write their JSON in full, because
// ControllerJson() fixes those parts.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadController,
    ::testing::Values(
        BadCase{"UnknownProperty", ControllerJson(Track("colour")),
                "clips.C.tracks[0].property: unknown property \"colour\""},
        BadCase{
            "UnknownPart", ControllerJson(Track("spirte.color")),
            "clips.C.tracks[0].property: unknown property \"spirte.color\": no part \"spirte\""},
        BadCase{
            "UnknownPartField", ControllerJson(Track("sprite.colour")),
            "clips.C.tracks[0].property: unknown property \"sprite.colour\": sprite has no field"},
        BadCase{"TextFieldNotAnimatable", ControllerJson(Track("label.text")),
                "clips.C.tracks[0].property: \"label.text\" is a string field"},
        BadCase{"ReferenceNotAnimatable", ControllerJson(Track("sprite.follow")),
                "clips.C.tracks[0].property: \"sprite.follow\" is a reference"},
        BadCase{"HidesItsOwnObject",
                ControllerJson(Track("active", R"([{"time": 0, "value": false}])")),
                "clips.C.tracks[0].property: \"active\" on the animator's own object"},
        BadCase{"PathLeadingSlash",
                ControllerJson(Track("active", R"([{"time": 0, "value": true}])", "/Icon")),
                "clips.C.tracks[0].path: bad path \"/Icon\""},
        BadCase{"PathEmptyName",
                ControllerJson(Track("active", R"([{"time": 0, "value": true}])", "A//B")),
                "clips.C.tracks[0].path: bad path \"A//B\""},
        BadCase{"PathSceneReference",
                ControllerJson(Track("active", R"([{"time": 0, "value": true}])", "@Icon")),
                "clips.C.tracks[0].path: bad path \"@Icon\""},
        BadCase{"PositionNotAVector",
                ControllerJson(Track("position", R"([{"time": 0, "value": "left"}])")),
                "clips.C.tracks[0].keys[0].value: expected an array"},
        BadCase{"ActiveNotABool",
                ControllerJson(Track("active", R"([{"time": 0, "value": 1}])", "Icon")),
                "clips.C.tracks[0].keys[0].value: expected true or false"},
        BadCase{"NotAColour",
                ControllerJson(Track("sprite.color", R"([{"time": 0, "value": "mauve"}])")),
                "clips.C.tracks[0].keys[0].value: \"mauve\" is not a colour"},
        BadCase{"KeysOutOfOrder",
                ControllerJson(Track("rotation",
                                     R"([{"time": 0.5, "value": 1}, {"time": 0.2, "value": 2}])")),
                "clips.C.tracks[0].keys[1].time: keys must be in time order"},
        BadCase{
            "UnknownStill",
            ControllerJson(
                R"({"property": "rotation", "stillAt": "middle", "keys": [{"time": 0, "value": 1}]})"),
            "clips.C.tracks[0].stillAt: \"middle\" is not start or end"},
        BadCase{"UnknownEase",
                ControllerJson(Track("rotation", R"([{"time": 0, "value": 1, "ease": "bouncy"}])")),
                "clips.C.tracks[0].keys[0].ease: \"bouncy\" is not one of"},
        BadCase{
            "MixedVectorSizes",
            ControllerJson(Track(
                "position", R"([{"time": 0, "value": [0, 0]}, {"time": 1, "value": [0, 0, 1]}])")),
            "clips.C.tracks[0].keys[1].value: every key of a track needs the same number"},
        BadCase{"NoKeys", ControllerJson(Track("rotation", "[]")),
                "clips.C.tracks[0].keys: a track needs at least one key"},
        BadCase{"UnknownKeyInAKey",
                ControllerJson(Track("rotation", R"([{"time": 0, "valeu": 1}])")),
                "clips.C.tracks[0].keys[0].valeu: unknown key"},
        BadCase{"TransitionToUnknownState",
                ControllerJson(kGood, R"({"from": "A", "to": "Shwon"})"),
                "transitions[0].to: unknown state \"Shwon\""},
        BadCase{"TransitionFromUnknownState", ControllerJson(kGood, R"({"from": "Z", "to": "B"})"),
                "transitions[0].from: unknown state \"Z\""},
        BadCase{"SelfTransition", ControllerJson(kGood, R"({"from": "A", "to": "A"})"),
                "transitions[0].to: a state cannot switch to itself"},
        BadCase{"UndeclaredParameter",
                ControllerJson(kGood, When(R"({"param": "Aparecer", "is": true})")),
                "transitions[0].when[0].param: no parameter \"Aparecer\""},
        BadCase{"BoolComparedAsNumber",
                ControllerJson(kGood, When(R"({"param": "Show", ">": 0.5})")),
                "transitions[0].when[0].>: a bool parameter cannot be compared with \">\""},
        BadCase{"FloatComparedWithIs",
                ControllerJson(kGood, When(R"({"param": "Pause", "is": 1})")),
                "transitions[0].when[0].is: a float parameter cannot be compared with \"is\""},
        BadCase{"OperandOfTheWrongType",
                ControllerJson(kGood, When(R"({"param": "Show", "is": 1})")),
                "transitions[0].when[0].is: expected true or false"},
        BadCase{"NoComparison", ControllerJson(kGood, When(R"({"param": "Show"})")),
                "transitions[0].when[0]: a condition needs exactly one comparison"},
        BadCase{"NegativeDuration",
                ControllerJson(kGood, R"({"from": "A", "to": "B", "duration": -1})"),
                "transitions[0].duration: must not be negative"},
        BadCase{"EventNotClassDotOperation",
                ControllerJson(kGood, "", R"(, "events": [{"time": 0, "call": "LoadNewLevel"}])"),
                "clips.C.events[0].call: \"LoadNewLevel\" is not Class.Operation"},
        BadCase{"EventUnknownClass",
                ControllerJson(kGood, "",
                               R"(, "events": [{"time": 0, "call": "LoadLvl.LoadNewLevel"}])"),
                "clips.C.events[0].call: no component class \"LoadLvl\""},
        BadCase{"EventUnknownOperation",
                ControllerJson(kGood, "", R"(, "events": [{"time": 0, "call": "LoadLevel.Load"}])"),
                "clips.C.events[0].call: LoadLevel has no operation \"Load\""},
        BadCase{"LengthShorterThanKeys",
                ControllerJson(Track("rotation", R"([{"time": 2, "value": 1}])"), "",
                               R"(, "length": 1)"),
                "clips.C.length: shorter than its last key or event"},
        BadCase{"LoopWithoutLength", ControllerJson(kGood, "", R"(, "loop": true)"),
                "clips.C: a looping clip needs a length above 0"},
        BadCase{"MisspeltClipKey", ControllerJson(kGood, "", R"(, "lenght": 1)"),
                "clips.C.lenght: unknown key"},
        BadCase{
            "UnknownParameterType",
            R"({"parameters": {"Show": {"type": "double"}}, "entry": "A", "states": {"A": {}}})",
            "parameters.Show.type: \"double\" is not \"bool\", \"float\" or \"int\""},
        BadCase{
            "DefaultOfTheWrongType",
            R"({"parameters": {"Pause": {"type": "float", "default": "1"}}, "entry": "A", "states": {"A": {}}})",
            "parameters.Pause.default: expected a number"},
        BadCase{"UnknownEntry", R"({"entry": "Start", "states": {"A": {}}})",
                "entry: unknown state \"Start\""},
        BadCase{"StateWithUnknownClip", R"({"entry": "A", "states": {"A": {"clip": "Pop"}}})",
                "states.A.clip: no clip \"Pop\""},
        BadCase{"NoStates", R"({"entry": "A"})", "states: missing"},
        BadCase{"NotJson", R"({"entry": )", "not valid JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControllerFiles, GoodControllerLoadsOnceAndIsShared) {
    // The empty message means the controller loaded. This is an ASSERT because the lines below use
    // the loaded controller and its clips.
    ASSERT_EQ(
        Refusal("Good", ControllerJson(kGood + "," +
                                       Track("sprite.alpha", R"([{"time": 0, "value": 0.5}])"))),
        "");
    auto a = content.Get<AnimController>("Good");
    // Compares the handles themselves, so a second load that built an equal copy would fail.
    EXPECT_EQ(a, content.Get<AnimController>("Good"));
    EXPECT_EQ(a->file, "content/anims/Good.json");
    // Guards the indexing on the next line, which would be out of range if no clip had been read.
    ASSERT_EQ(a->clips.size(), 1u);
    // The alpha track was passed second, so it is tracks[1]. Its property text has already become
    // a kind by the time the controller is loaded.
    EXPECT_EQ(a->clips[0].tracks[1].kind, Property::Alpha);
}

// Sets a parameter as it wakes, which in scene order may be before the animator wakes.
class EarlySetter : public Component {
public:
    // The scene file below refers to this component by its class name, "EarlySetter".
    LD_COMPONENT(EarlySetter)
    void Awake() override { object().Get<Animator>()->SetBool("Show", true); }
};

TEST_F(ControllerFiles, ParameterSetBeforeTheAnimatorWakesIsKept) {
    // The type has to be registered before the scene is loaded, as the scene names it.
    registry.Add<EarlySetter>();
    Write("anims/Early.json", ControllerJson(kGood));
    // EarlySetter is listed ahead of the Animator, so in scene order its Awake() sets Show first.
    // It already gets the Animator from its object at that point, and must not find null.
    Write("scenes/S.json", R"({"objects": [{"name": "O", "components": [
        {"type": "EarlySetter"}, {"type": "Animator", "controller": "Early"}]}]})");
    world.LoadSceneNow("S");
    // The controller starts in A and leaves for B only when Show is true. Nothing sets Show after
    // the load, so ending in B proves that the early value was not overwritten by the parameter's
    // default.
    Step(2);
    EXPECT_EQ(world.Find("O")->Get<Animator>()->stateName(), "B");
}

TEST_F(ControllerFiles, SceneWithABadControllerNamesSceneObjectAndControllerFile) {
    // Writing the bad controller raises nothing by itself; the fault comes to light when the scene
    // that refers to it is loaded.
    Write("anims/Broken.json", ControllerJson(Track("sprite.colour")));
    Write("scenes/S.json", R"({"objects": [{"name": "Banner", "components": [
        {"type": "Animator", "controller": "Broken"}]}]})");
    try {
        world.LoadSceneNow("S");
        // Reached only if the load went through. FAIL() records the failure and returns from the
        // test, so it does not end up in the catch below.
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        // The message should read from the outside in: scene file, object, component, field, then
        // the controller's file and the JSON path in it. The check stops at the property, leaving
        // the wording of the reason to the table of bad cases.
        const std::string m = e.what();
        EXPECT_NE(m.find("content/scenes/S.json: Banner: Animator: field \"controller\": "
                         "content/anims/Broken.json: clips.C.tracks[0].property"),
                  std::string::npos)
            << m;
    }
}

}  // namespace
}  // namespace animtest
