// What a scene's references must point at: the loader refuses a shipped scene edited so that a
// reference the game reaches into names nothing, or an object without the component or the
// children the code then uses, with one message naming the file, the object path, the component
// and the field; the game never starts on it.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "LevelFixture.h"
#include "frontend/MenuManager.h"
#include "platform/core/Content.h"

namespace {

using platform::Json;

// The object at a path ("Canvas/Jugar") in a scene's JSON, or nullptr.
Json* ObjectAt(Json& scene, const std::string& path) {
    // Walks the path one name at a time: "Canvas/Jugar" finds "Canvas" among the root objects,
    // then "Jugar" among its children. The pointer returned leads into the scene itself, so writes
    // through it edit the scene, and adding or erasing entries in an array on the way can leave it
    // dangling.
    Json* list = &scene["objects"];
    Json* found = nullptr;
    std::size_t from = 0;
    while (from <= path.size()) {
        const std::size_t slash = path.find('/', from);
        // For the last name slash is npos, and npos - from is still far longer than the path, so
        // substr stops at the path's end. With "Canvas/Jugar", from is 0 and then 7.
        const std::string name = path.substr(from, slash - from);
        // Cleared at each level, so a name missing here gives nullptr and not the parent found
        // before it.
        found = nullptr;
        // There is no break, so among siblings of the same name the last one wins.
        for (Json& o : *list)
            if (o.value("name", "") == name) found = &o;
        if (!found || slash == std::string::npos) return found;
        // operator[] adds a null "children" to an object that has none; looping over null visits
        // nothing, so the next name is simply not found.
        list = &(*found)["children"];
        from = slash + 1;
    }
    return found;
}

// Returns the first component of that type, by reference into the scene, so assigning through it
// is the edit. It throws when the path or type is not there, so a case that no longer fits the
// shipped scene stops with that message.
Json& ComponentAt(Json& scene, const std::string& path, const std::string& type) {
    Json* o = ObjectAt(scene, path);
    if (!o) throw std::runtime_error("no object " + path);
    for (Json& c : (*o)["components"])
        if (c.value("type", "") == type) return c;
    throw std::runtime_error(path + " has no " + type);
}

struct Edit {
    const char* scene;
    // Becomes the end of the test's name, so googletest needs it unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    std::function<void(Json&)> edit;
    std::string says;  // after "scenes/<scene>.json: "
};

// googletest finds this by argument-dependent lookup, so it must stay in Edit's namespace; without
// it a case would be printed as raw bytes.
void PrintTo(const Edit& e, std::ostream* os) {
    *os << e.scene << ": " << e.name;
}

class ContentContractTest : public game_test::GameTest, public ::testing::WithParamInterface<Edit> {
public:
    ContentContractTest() : GameTest(level_test::LevelOptions(3)) {
        // The menu's class state is not tied to one engine, so it is reset on both sides of a
        // case: nothing comes in from an earlier test in the process and nothing is left for the
        // next.
        game::MenuManager::ResetClassState();
    }
    ~ContentContractTest() override { game::MenuManager::ResetClassState(); }
};

// Sets one field of one component.
std::function<void(Json&)> Set(std::string path, std::string type, std::string field, Json v) {
    // The captures are copies because the edit runs long after these arguments are gone. A field
    // that is absent is added, not reported.
    return [=](Json& s) { ComponentAt(s, path, type)[field] = v; };
}
std::function<void(Json&)> SetEntry(std::string path, std::string type, std::string field, int i,
                                    Json v) {
    // i counts from 0, as the "[2]" in the expected messages does. An index past the end would
    // grow the array, filling the gap with nulls.
    return [=](Json& s) { ComponentAt(s, path, type)[field][i] = v; };
}
std::function<void(Json&)> Drop(std::string path, std::string type, std::string field) {
    // Erasing an absent key does nothing, so a misspelt field leaves the scene whole and the case
    // fails at "loaded".
    return [=](Json& s) { ComponentAt(s, path, type).erase(field); };
}
// A root object with nothing on it and no children, for a reference to point at.
void AddBare(Json& s) {
    s["objects"].push_back({{"name", "Bare"}});
}

// A required reference the scene leaves out.
Edit Missing(const char* scene, const char* name, const std::string& path, const std::string& type,
             const std::string& field) {
    return {scene, name, Drop(path, type, field),
            path + ": " + type + ": field \"" + field + "\": required, but names nothing"};
}

// The first name is the object's path, the second the component's type; here they happen to be the
// same.
const std::string kMenu = "MenuManager: MenuManager: field ";
const std::string kStore = "StoreManager: StoreManager: field ";

TEST_P(ContentContractTest, TheSceneIsRefusedNamingTheField) {
    const Edit& c = GetParam();
    // Each case edits its own copy in memory; the file on disk stays as shipped.
    Json scene = engine.content().ReadJson(engine.content().PathOf("scenes", c.scene).string());
    c.edit(scene);
    const std::string file = std::string("scenes/") + c.scene + ".json";
    try {
        world().LoadSceneNow(c.scene, scene, file);
        FAIL() << "loaded";
    } catch (const platform::LoadError& e) {
        // The whole message is compared, so a change to the loader's wording, or to the child
        // counts the table quotes from the real scenes, needs the table changed too.
        EXPECT_EQ(std::string(e.what()), file + ": " + c.says);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Reproducers, ContentContractTest,
    ::testing::Values(
        // The menu reaches into its notes, name plates, records, lanes and character.
        Edit{"MainMenu", "ConditionOnTheCharacter",
             SetEntry("MenuManager", "MenuManager", "Conditions", 0, "@Personaje"),
             kMenu + "\"Conditions\": [0] \"Personaje\" has no Label"},
        Edit{"MainMenu", "NamePlateWithoutChildren",
             [](Json& s) {
                 AddBare(s);
                 // "Bare" is added first, so that the reference names a real object and the
                 // refusal is about its children. SetEntry builds the edit and the trailing (s)
                 // applies it at once.
                 SetEntry("MenuManager", "MenuManager", "LevelsName", 2, "@Bare")(s);
             },
             kMenu + "\"LevelsName\": [2] \"Bare\" has 0 children, needs at least 2"},
        Edit{"MainMenu", "RecordWithoutItsTime",
             SetEntry("MenuManager", "MenuManager", "Records", 1, "@Canvas/Jugar/Texto"),
             kMenu + "\"Records\": [1] \"Canvas/Jugar/Texto\" has 0 children, needs at least 1"},
        Edit{"MainMenu", "LanesOnTheCharacter",
             Set("MenuManager", "MenuManager", "Mapa", "@CameraPivot"),
             kMenu + "\"Mapa\": \"CameraPivot\" has 1 children, needs at least 8"},
        Edit{"MainMenu", "LanesWithoutSprites",
             Set("MenuManager", "MenuManager", "Mapa", "@Canvas"),
             kMenu + "\"Mapa\": child 0 of \"Canvas\" (\"Titulo\") has no Sprite"},
        Edit{"MainMenu", "CharacterWithoutSprite",
             Set("MenuManager", "MenuManager", "Personaje", "@CameraPivot"),
             kMenu + "\"Personaje\": \"CameraPivot\" has no Sprite"},
        // References the code used without declaring them.
        Missing("Nivel 1", "NoPauseTitle", "LevelManager", "LevelManager", "PauseTxt"),
        Missing("Nivel 2", "NoPauseShadow", "LevelManager", "LevelManager", "PauseShadowTxt"),
        Missing("Nivel 3", "NoContinue", "LevelManager", "LevelManager", "ContinueTxt"),
        Missing("Nivel 4", "NoContinueShadow", "LevelManager", "LevelManager", "ContinueShadowTxt"),
        Missing("Nivel 1", "NoExit", "LevelManager", "LevelManager", "ExitTxt"),
        Missing("Nivel 1", "NoExitShadow", "LevelManager", "LevelManager", "ExitShadowTxt"),
        Missing("Nivel 1", "NoRecordTime", "Personaje", "PersonajeController", "PorcentajeTxt"),
        Missing("Nivel 2", "NoGoalBanner", "Personaje", "PersonajeController", "NextLvlAt"),
        Edit{"Nivel 1", "CharacterWithoutItsSprite",
             [](Json& s) {
                 Json& list = (*ObjectAt(s, "Personaje"))["components"];
                 for (auto it = list.begin(); it != list.end(); ++it)
                     if ((*it)["type"] == "Sprite") {
                         // erase invalidates the iterator, so the loop has to end here.
                         list.erase(it);
                         break;
                     }
             },
             "Personaje: PersonajeController: needs a Sprite on its own object"},
        Missing("Nivel 1", "NoRetryTarget", "Canvas/DeathScreen/Panel/RetryButton", "Reset",
                "PjScript"),
        Missing("Nivel 1", "NoGoalLabel", "MapManager", "MapManager", "NextLvlAt"),
        Missing("Nivel 1", "NoSpeedUpBanner", "MapManager", "MapManager", "SpeedUp"),
        Missing("Nivel 1", "NoTutorialPanel", "MapManager", "MapManager", "TutorialCartel"),
        Missing("Language", "NoTransition", "LanguageManager", "LanguageManager",
                "ScreenTransition"),
        Missing("Tienda", "NoTitle", "StoreManager", "StoreManager", "Title"),
        Missing("Tienda", "NoTitleShadow", "StoreManager", "StoreManager", "TitleShadow"),
        Missing("Tienda", "NoExplanation", "StoreManager", "StoreManager", "Explain2"),
        Missing("Tienda", "NoStoreTransition", "StoreManager", "StoreManager", "Transition"),
        Missing("Tienda", "NoResultBanner", "StoreManager", "StoreManager", "CartelCompra"),
        Edit{"Tienda", "NoCaptions", Drop("StoreManager", "StoreManager", "Donate_txt"),
             kStore + "\"Donate_txt\": needs 3 entries, got 0"},
        Edit{"Tienda", "NullCaption",
             SetEntry("StoreManager", "StoreManager", "Donate_txt", 1, nullptr),
             kStore + "\"Donate_txt\": [1] required, but names nothing"}),
    [](const auto& info) { return std::string(info.param.name); });

// Script mode's set and anything else that writes a reference by name is held to the same
// needs as the scene's content.
class ContractSetTest : public game_test::GameTest {
public:
    ContractSetTest() : GameTest(level_test::LevelOptions(3)) {
        game::MenuManager::ResetClassState();
    }
    ~ContractSetTest() override { game::MenuManager::ResetClassState(); }
};

TEST_F(ContractSetTest, SettingAReferenceToAnObjectWithoutWhatItNeedsIsRefused) {
    Open("MainMenu");
    auto& menu = Only<game::MenuManager>();
    platform::Object* pivot = world().FindPath("CameraPivot");
    ASSERT_NE(pivot, nullptr);
    // Kept before the attempt, to show below that a refused write leaves the old reference in
    // place.
    const platform::ObjectHandle lanes = menu.Mapa;
    // SetField returns only the reason, without the file, object path, component and field that
    // the loader puts before it.
    EXPECT_EQ(platform::SetField(menu, "Mapa", platform::Value(pivot->handle())),
              "\"CameraPivot\" has 1 children, needs at least 8");
    EXPECT_EQ(menu.Mapa, lanes);
    // Writing the original reference back succeeds (an empty string means no error), so the
    // refusal above came from the target and not from the field or the kind of value.
    EXPECT_EQ(platform::SetField(menu, "Mapa", platform::Value(lanes)), "");
}

}  // namespace
