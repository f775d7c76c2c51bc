// Scene loading: faults named by file and object path, refused scenes leaving nothing behind,
// deferred loads and objects kept across loads.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CoreTestKit.h"

using namespace platform;
using testcomp::CoreFixture;
using testcomp::Counter;

namespace {

struct LoadFault {
    const char* scene;
    const char* message;  // the whole reason, after the file name
};

// A world running the "basic" scene (A and B, each with a Counter) when a bad scene arrives.
class RefusedSceneTest : public CoreFixture, public ::testing::WithParamInterface<LoadFault> {
protected:
    void SetUp() override {
        world.LoadSceneNow("basic");
        Step();
    }
    std::string Expected() const {
        return std::string("content/scenes/") + GetParam().scene + ".json: " + GetParam().message;
    }
    // The previous scene is exactly as it was and keeps running.
    void ExpectBasicSceneRunsOn() {
        EXPECT_EQ(world.ActiveScene(), "basic");
        ASSERT_EQ(world.objects().size(), 2u);
        EXPECT_EQ(world.roots().size(), 2u);
        Counter& a = On<Counter>("A");
        const int before = a.updates;
        Step();
        EXPECT_EQ(a.updates, before + 1);
        EXPECT_EQ(a.starts, 1);
    }
};

TEST_P(RefusedSceneTest, LoadNowThrowsNamingFileAndPathAndLeavesNothing) {
    try {
        world.LoadSceneNow(GetParam().scene);
        ADD_FAILURE() << "loaded";
    } catch (const LoadError& e) {
        EXPECT_EQ(std::string(e.what()), Expected());
    }
    ExpectBasicSceneRunsOn();
}

TEST_P(RefusedSceneTest, DeferredLoadLogsTheFaultAndLeavesNothing) {
    world.LoadScene(GetParam().scene);
    Step();
    ASSERT_FALSE(world.log().lines().empty());
    EXPECT_EQ(world.log().lines().back(), "scene not loaded: " + Expected());
    ExpectBasicSceneRunsOn();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedSceneTest,
    ::testing::Values(
        LoadFault{"bad_component", "A/Kid: unknown component \"Nope\""},
        LoadFault{"bad_field", "A/Kid: Counter: unknown field \"sped\""},
        LoadFault{"bad_type", "A: Counter: field \"speed\": expected a whole number (got string)"},
        LoadFault{"bad_ref", "A: Counter: field \"target\": no object at \"@A/Missing\""},
        LoadFault{"bad_ref_component", "A: Counter: field \"other\": \"@B\" has no Counter"},
        LoadFault{"bad_state", "A: Counter: field \"starts\" is game state, not set by content"},
        LoadFault{"bad_template",
                  "A: Counter: field \"rows\": [1]: content/templates/Nope.json: no such "
                  "templates file"},
        LoadFault{"bad_in_template",
                  "A: Counter: field \"rows\": [0]: content/templates/BadRow.json: BadRow/Piece: "
                  "Counter: field \"other\": no object at \"@Ghost\""},
        LoadFault{"missing", "no such scene"}),
    [](const auto& info) { return std::string(info.param.scene); });

using SceneTest = CoreFixture;

TEST_F(SceneTest, UnparsableSceneIsRefusedNamingTheFile) {
    try {
        world.LoadSceneNow("bad_json");
        ADD_FAILURE() << "loaded";
    } catch (const LoadError& e) {
        EXPECT_EQ(std::string(e.what()).rfind("content/scenes/bad_json.json: not valid JSON", 0),
                  0u)
            << e.what();
    }
    EXPECT_TRUE(world.objects().empty());
    EXPECT_EQ(world.ActiveScene(), "");
}

TEST_F(SceneTest, LoadSceneTakesEffectAtTheEndOfTheFrame) {
    world.LoadSceneNow("basic");
    Step();
    Counter& a = On<Counter>("A");
    world.LoadScene("second");
    EXPECT_EQ(world.ActiveScene(), "basic");
    EXPECT_EQ(world.PendingScene(), "second");
    const ObjectHandle ha = a.object().handle();

    Step();
    EXPECT_FALSE(ha.Exists());
    EXPECT_EQ(world.ActiveScene(), "second");
    Counter& c = On<Counter>("C");
    EXPECT_EQ(c.label, "second");
    EXPECT_EQ(c.starts, 0);  // joined at the end of the frame: starts with the next one
    Step();
    EXPECT_EQ(c.starts, 1);
    EXPECT_EQ(c.updates, 1);
}

TEST_F(SceneTest, ObjectKeptAliveCarriesOnAcrossSceneLoads) {
    world.LoadSceneNow("basic");
    Step();
    Object& b = *world.Find("B");
    Object& kid = world.CreateObject("Kid", &b);
    world.DontDestroyOnLoad(kid);  // keeps the whole tree it belongs to
    const ObjectHandle hb = b.handle(), hkid = kid.handle(), ha = world.Find("A")->handle();
    Counter& counter = *b.Get<Counter>();

    world.LoadSceneNow("second");
    EXPECT_FALSE(ha.Exists());
    EXPECT_TRUE(hb.Exists());
    EXPECT_TRUE(hkid.Exists());
    EXPECT_EQ(b.childCount(), 1);
    EXPECT_EQ(world.roots().size(), 2u);
    Step();
    EXPECT_EQ(counter.starts, 1);
    EXPECT_EQ(counter.updates, 2);

    world.LoadSceneNow("basic");
    EXPECT_TRUE(hb.Exists());
    EXPECT_EQ(world.CountName("B"), 2);  // the kept one and the scene's own
}

// A part that reaches into what its references name: a Counter on `holder`, on `row`'s child 1,
// on each of `lanes`' first three children (each entry's), and two children at least on `pair`.
class Reacher : public Component {
public:
    LD_COMPONENT(Reacher)
    ObjectHandle holder, row, pair;
    std::vector<ObjectHandle> lanes;
    void Describe(Fields& f) override {
        f.ref("holder", holder).carries<Counter>().ref("row", row).childCarries<Counter>(1);
        f.ref("lanes", lanes).childrenCarry<Counter>(3).ref("pair", pair).children(2);
    }
};

struct ShapeCase {
    const char* name;
    const char* field;
    const char* target;
    const char* says;  // empty: loaded
};

class TargetShapeTest : public CoreFixture, public ::testing::WithParamInterface<ShapeCase> {
protected:
    TargetShapeTest() { registry.Add<Reacher>(); }
};

// Objects of every shape the cases point at: "Full" has three children with a Counter each,
// "Two" two children without, "Bare" nothing; "Held" carries a Counter and no child.
constexpr const char* kShapes = R"([
  {"name": "Full", "children": [
    {"name": "L0", "components": [{"type": "Counter"}]},
    {"name": "L1", "components": [{"type": "Counter"}]},
    {"name": "L2", "components": [{"type": "Counter"}]}]},
  {"name": "Two", "children": [{"name": "T0"}, {"name": "T1"}]},
  {"name": "Bare"},
  {"name": "Held", "components": [{"type": "Counter"}]}
])";

TEST_P(TargetShapeTest, AReferenceIsRefusedUnlessItsTargetHoldsWhatTheFieldNeeds) {
    const ShapeCase& c = GetParam();
    Json scene = Json::parse(std::string(R"({"objects": )") + kShapes + "}");
    Json reacher = {{"type", "Reacher"}};
    const Json target = c.target ? Json(c.target) : Json(nullptr);
    reacher[c.field] = std::string_view(c.field) == "lanes" ? Json::array({target}) : target;
    scene["objects"].push_back({{"name", "R"}, {"components", Json::array({reacher})}});
    try {
        world.LoadSceneNow("shapes", scene, "shapes.json");
        EXPECT_STREQ(c.says, "") << "loaded";
        // Script mode's set is held to the same needs, and leaves the field as it was.
        Reacher& r = On<Reacher>("R");
        Value before;
        ASSERT_TRUE(GetField(r, c.field, before));
        const ValueList bare{Value(world.Find("Bare")->handle())};
        const bool list = std::string_view(c.field) == "lanes";
        EXPECT_NE(SetField(r, c.field, list ? Value(bare) : bare[0]), "");
        Value after;
        ASSERT_TRUE(GetField(r, c.field, after));
        EXPECT_EQ(FormatValue(after), FormatValue(before));
    } catch (const LoadError& e) {
        EXPECT_EQ(std::string(e.what()),
                  std::string("shapes.json: R: Reacher: field \"") + c.field + "\": " + c.says);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Needs, TargetShapeTest,
    ::testing::Values(
        ShapeCase{"HolderCarries", "holder", "@Held", ""},
        ShapeCase{"HolderWithout", "holder", "@Bare", "\"Bare\" has no Counter"},
        ShapeCase{"RowChildCarries", "row", "@Full", ""},
        ShapeCase{"RowChildWithout", "row", "@Two", "child 1 of \"Two\" (\"T1\") has no Counter"},
        ShapeCase{"RowTooFewChildren", "row", "@Held", "\"Held\" has 0 children, needs at least 2"},
        ShapeCase{"LanesAllCarry", "lanes", "@Full", ""},
        ShapeCase{"LanesTooFew", "lanes", "@Two", "[0] \"Two\" has 2 children, needs at least 3"},
        ShapeCase{"PairEnough", "pair", "@Two", ""},
        ShapeCase{"PairTooFew", "pair", "@Bare", "\"Bare\" has 0 children, needs at least 2"},
        // A reference left empty is the field's own affair (required() or a check in code).
        ShapeCase{"EmptyIsNotAShape", "holder", nullptr, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// A game left running writes log lines for as long as it runs; the log keeps only the latest
// of them, and still counts them all.
TEST(Log, KeepsTheLatestLinesAndCountsThemAll) {
    platform::Log log;
    const std::size_t n = 10 * platform::Log::kKept + 7;
    for (std::size_t i = 0; i < n; ++i) log.Write("line " + std::to_string(i));
    EXPECT_EQ(log.count(), n);
    EXPECT_LE(log.lines().size(), 2 * platform::Log::kKept);
    EXPECT_GE(log.lines().size(), platform::Log::kKept);
    EXPECT_EQ(log.lines().back(), "line " + std::to_string(n - 1));
    EXPECT_EQ(log.lines().front(), "line " + std::to_string(n - log.lines().size()));
}
