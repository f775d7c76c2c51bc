// The level reaches its obstacle generator by class, field and operation names. A level scene
// whose generator lacks one of them is refused when it is built, naming the class and the
// member; a call that fails all the same is logged, never dropped.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <typeinfo>

#include "LevelFixture.h"
#include "ScratchDir.h"
#include "app/GameRegistry.h"
#include "field/ObstacleDestroyer.h"
#include "level/LevelGenerator.h"
#include "level/LevelManager.h"
#include "platform/core/Describe.h"
#include "platform/core/World.h"
#include "platform/engine/Engine.h"

namespace {

namespace fs = std::filesystem;
using platform::Value;

// The members of the contract, by position, for a stand-in to leave one out.
enum Member {
    // Matches none of the `Drop` tests in `Describe`, so `StandIn<Level, kNone>` declares the full
    // contract.
    kNone = -1,
    kActualSpeed,
    kInitialSpeed,
    kBeginAgain,
    kRegenerar,
    kInitMov,
    kHabilitado,
    kInverterExist,
    kActualSpeedAsInt,  // ActualSpeed declared, but as a whole number
};

// A generator of level `Level` declaring every member of the contract but `Drop`.
template <int Level, int Drop>
class StandIn : public platform::Component {
public:
    // The name follows the template's level, so `StandIn<4, ...>` is reported as MapManager_4 and
    // can be paired with any dropped member.
    std::string_view TypeName() const override { return game::GeneratorClass(Level); }
    const platform::Declaration& Declared() override {
        // A static inside a class template exists once per instantiation, so each pair of `Level`
        // and `Drop` keeps its own table, built on the first call and reused after that.
        static const auto table = platform::Declaration::Read(*this, sizeof(*this), typeid(*this));
        return table;
    }
    float ActualSpeed = 0, InitialSpeed = 5;
    int ActualSpeedInt = 0;
    bool Habilitado = true, InverterExist = true;
    // Counts the calls that really reach the operation. It is left out of `Describe`, and the test
    // reads it directly.
    int regenerated = 0;
    void BeginAgain() {}
    void RegenerarObstaculos() { ++regenerated; }
    void InitMovObstacle(platform::ObjectHandle) {}
    void Describe(platform::Fields& f) override {
        // Declares the int under the float's name. The next condition then skips the float, so
        // "ActualSpeed" is declared once, with the wrong type.
        if (Drop == kActualSpeedAsInt) f.value("ActualSpeed", ActualSpeedInt);
        if (Drop != kActualSpeed && Drop != kActualSpeedAsInt) f.value("ActualSpeed", ActualSpeed);
        if (Drop != kInitialSpeed) f.value("InitialSpeed", InitialSpeed);
        if (Drop != kHabilitado) f.state("Habilitado", Habilitado);
        if (Drop != kInverterExist) f.state("InverterExist", InverterExist);
        // Dropping an operation removes only its declaration. The C++ method is still there, so
        // what these tests exercise is the lookup by name.
        if (Drop != kBeginAgain) f.op("BeginAgain", &StandIn::BeginAgain);
        if (Drop != kRegenerar) f.op("RegenerarObstaculos", &StandIn::RegenerarObstaculos);
        if (Drop != kInitMov) f.op("InitMovObstacle", &StandIn::InitMovObstacle);
    }
};

class GeneratorContractTest : public ::testing::Test {
protected:
    // `Level` decides which class the object carries and `level` which one is asked for. They are
    // separate so that a mismatch can be built, as with `Check<1, kNone>(2)`. The result is the
    // check's message, empty when the generator will do.
    template <int Level, int Drop>
    std::string Check(int level) {
        // Repeated calls in one test add further objects named "Gen" to the same world. The check
        // is given the new object's handle, so the shared name does not matter.
        platform::Object& o = engine.world().CreateObject("Gen");
        o.Add<StandIn<Level, Drop>>();
        return game::CheckLevelGenerator(o.handle(), level);
    }
    platform::Engine engine{level_test::LevelOptions(1)};
};

TEST_F(GeneratorContractTest, EachLevelNeedsItsOwnMembersAndNamesTheOneMissing) {
    EXPECT_EQ((Check<1, kNone>(1)), "");
    EXPECT_EQ((Check<2, kNone>(2)), "");
    EXPECT_EQ((Check<3, kNone>(3)), "");
    EXPECT_EQ((Check<4, kNone>(4)), "");
    // What only later levels call is not asked of earlier ones.
    EXPECT_EQ((Check<1, kInitMov>(1)), "");
    EXPECT_EQ((Check<2, kHabilitado>(2)), "");
    EXPECT_EQ((Check<3, kInverterExist>(3)), "");

    // Level 4 uses all seven members, so each is dropped in turn against it. The levels below it
    // cover the members they can do without.
    const std::string level4 = ", which level 4 uses";
    EXPECT_EQ((Check<4, kActualSpeed>(4)),
              "MapManager_4 has no float field \"ActualSpeed\"" + level4);
    EXPECT_EQ((Check<4, kInitialSpeed>(4)),
              "MapManager_4 has no float field \"InitialSpeed\"" + level4);
    EXPECT_EQ((Check<4, kBeginAgain>(4)),
              "MapManager_4 has no operation \"BeginAgain\" taking 0 arguments" + level4);
    EXPECT_EQ((Check<4, kRegenerar>(4)),
              "MapManager_4 has no operation \"RegenerarObstaculos\" taking 0 arguments" + level4);
    EXPECT_EQ((Check<4, kInitMov>(4)),
              "MapManager_4 has no operation \"InitMovObstacle\" taking 1 argument" + level4);
    EXPECT_EQ((Check<4, kHabilitado>(4)), "MapManager_4 has no bool field \"Habilitado\"" + level4);
    EXPECT_EQ((Check<4, kInverterExist>(4)),
              "MapManager_4 has no bool field \"InverterExist\"" + level4);
    EXPECT_EQ((Check<3, kInitMov>(3)),
              "MapManager_3 has no operation \"InitMovObstacle\" taking 1 argument, which level "
              "3 uses");
    // A member of the right name but the wrong type is reported like an absent one: the int
    // "ActualSpeed" does not count as a float field.
    EXPECT_EQ((Check<2, kActualSpeedAsInt>(2)),
              "MapManager_2 has no float field \"ActualSpeed\", which level 2 uses");

    // The object carries another level's generator, or there is no object at all.
    EXPECT_EQ((Check<1, kNone>(2)), "\"Gen\" has no MapManager_2, the generator of level 2");
    // With an empty handle there is no object name to quote, so the message gives the level and
    // the class it needs.
    EXPECT_EQ(game::CheckLevelGenerator({}, 3),
              "no generator object: level 3 needs MapManager_3, the generator of level 3");
    EXPECT_EQ(game::CheckLevelGenerator({}, 5), "") << "no level 5, no generator";
}

TEST_F(GeneratorContractTest, AFailedCallIsLoggedNamingCallerClassAndMember) {
    platform::World& w = engine.world();
    auto& lvl = w.CreateObject("Level").Add<game::LevelManager>();
    lvl.ActualLevel = 2;
    platform::Object& gen = w.CreateObject("Generator");
    auto& standIn = gen.Add<StandIn<2, kRegenerar>>();
    auto& destroyer = w.CreateObject("Destroyer").Add<game::ObstacleDestroyer>();
    // The references are set by hand rather than loaded from a scene, so the missing operation is
    // met at the call itself.
    destroyer.LvlManager = platform::MakeRef(&lvl);
    destroyer.MapScriptObjet = gen.handle();

    destroyer.CallFuction();
    // Must stop the test here if nothing was logged, because `back()` on an empty list is
    // undefined.
    ASSERT_FALSE(w.log().lines().empty());
    EXPECT_EQ(w.log().lines().back(),
              "ObstacleDestroyer: a call by name to the level's generator failed: calling "
              "MapManager_2.RegenerarObstaculos: MapManager_2 has no operation "
              "RegenerarObstaculos");
    EXPECT_EQ(standIn.regenerated, 0);
}

// Level 1's generator, lacking BeginAgain: the retry would leave the field as the death left it.
class NoBeginAgain : public platform::Component {
public:
    // Takes the type name that the scene file uses for level 1's generator, so the scene builds
    // this class in its place.
    LD_COMPONENT(MapManager)
    float ActualSpeed = 0, InitialSpeed = 9;
    void RegenerarObstaculos() {}
    void TutoOkButton() {}
    void Describe(platform::Fields& f) override {
        f.value("ActualSpeed", ActualSpeed).value("InitialSpeed", InitialSpeed);
        f.op("RegenerarObstaculos", &NoBeginAgain::RegenerarObstaculos);
        f.op("TutoOkButton", &NoBeginAgain::TutoOkButton);
    }
};

// The game's content with its own copy of "Nivel 1", in which the generator is the stand-in.
struct LevelWithStandIn {
    test_support::ScratchDir dir;
    LevelWithStandIn() {
        const fs::path real = LD_SOURCE_DIR "/content";
        // Everything except the scenes is linked to the real content. "scenes" has to be a real
        // directory, since writing through a link would change the game's own file.
        for (const auto& e : fs::directory_iterator(real))
            if (e.path().filename() != "scenes")
                fs::create_directory_symlink(e.path(), dir / e.path().filename().string());
        fs::create_directory(dir / "scenes");
        std::ifstream in(real / "scenes" / "Nivel 1.json");
        auto scene = platform::Json::parse(in);
        for (auto& o : scene["objects"])
            if (o.contains("components"))
                for (auto& c : o["components"])
                    if (c["type"] == "MapManager") c = {{"type", "MapManager"}};
        // The temporary stream closes at the end of this statement, so the file is complete before
        // an engine reads it.
        std::ofstream(dir / "scenes" / "Nivel 1.json") << scene.dump(1);
    }
    platform::EngineOptions Options() const {
        platform::EngineOptions o = level_test::LevelOptions(1);
        o.contentDir = dir.path();
        o.registerGame = [](platform::Registry& r) {
            platform::Registry game;
            game::RegisterGameComponents(game);
            for (const auto& e : game.entries())
                if (e.name != "MapManager") r.Add(e.name, e.make);
            r.Add<NoBeginAgain>();
        };
        return o;
    }
};

TEST(LevelSceneStart, AGeneratorLackingAMemberTheLevelCallsStopsTheScene) {
    // Declared before the engine so that it is destroyed after it, and the scratch directory
    // object outlives its reader.
    LevelWithStandIn content;
    platform::Engine engine(content.Options());
    try {
        engine.world().LoadSceneNow("Nivel 1");
        FAIL() << "the level started";
    } catch (const platform::LoadError& e) {
        // Only the ending is compared, since the path in front of "scenes" depends on where the
        // scratch directory lies.
        EXPECT_THAT(e.what(),
                    ::testing::EndsWith(
                        "scenes/Nivel 1.json: Personaje: PersonajeController: field \"MapScript\": "
                        "MapManager has no operation \"BeginAgain\" taking 0 arguments, which "
                        "level 1 uses"));
    }
}

// Every scene of the game builds, the placeholder levels included.
TEST(LevelSceneStart, EveryGameSceneBuilds) {
    platform::Engine engine(level_test::LevelOptions(1));
    for (const auto& name : engine.content().ListDir("scenes")) {
        SCOPED_TRACE(name);
        // An EXPECT rather than an ASSERT, so one broken scene does not hide the others; the trace
        // names the scene that failed.
        EXPECT_NO_THROW(engine.world().ValidateScene(name));
    }
    // Without a lower bound, an empty listing would pass the loop with nothing checked.
    EXPECT_GE(engine.content().ListDir("scenes").size(), 4u);
}

}  // namespace
