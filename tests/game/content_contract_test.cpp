// What a scene's references must point at: the loader refuses a shipped scene edited so that a
// reference the game reaches into names nothing, or an object without the component or the
// children the code then uses, with one message naming the file, the object path, the component
// and the field; the game never starts on it.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "GameFixture.h"
#include "app/GameRegistry.h"
#include "frontend/MenuManager.h"
#include "platform/core/Content.h"

namespace {

using platform::Json;

platform::EngineOptions Options() {
    platform::EngineOptions o;
    o.contentDir = LD_SOURCE_DIR "/content";
    o.seed = 3;
    o.frameTime = 1.0 / 60.0;
    o.headless = true;
    o.registerGame = game::RegisterGameComponents;
    return o;
}

// The object at a path ("Canvas/Jugar") in a scene's JSON, or nullptr.
Json* ObjectAt(Json& scene, const std::string& path) {
    Json* list = &scene["objects"];
    Json* found = nullptr;
    std::size_t from = 0;
    while (from <= path.size()) {
        const std::size_t slash = path.find('/', from);
        const std::string name = path.substr(from, slash - from);
        found = nullptr;
        for (Json& o : *list)
            if (o.value("name", "") == name) found = &o;
        if (!found || slash == std::string::npos) return found;
        list = &(*found)["children"];
        from = slash + 1;
    }
    return found;
}

Json& ComponentAt(Json& scene, const std::string& path, const std::string& type) {
    Json* o = ObjectAt(scene, path);
    if (!o) throw std::runtime_error("no object " + path);
    for (Json& c : (*o)["components"])
        if (c.value("type", "") == type) return c;
    throw std::runtime_error(path + " has no " + type);
}

struct Edit {
    const char* scene;
    const char* name;
    std::function<void(Json&)> edit;
    std::string says;  // after "scenes/<scene>.json: "
};

void PrintTo(const Edit& e, std::ostream* os) {
    *os << e.scene << ": " << e.name;
}

class ContentContractTest : public game_test::GameTest, public ::testing::WithParamInterface<Edit> {
public:
    ContentContractTest() : GameTest(Options()) { game::MenuManager::ResetClassState(); }
    ~ContentContractTest() override { game::MenuManager::ResetClassState(); }
};

// Sets one field of one component.
std::function<void(Json&)> Set(std::string path, std::string type, std::string field, Json v) {
    return [=](Json& s) { ComponentAt(s, path, type)[field] = v; };
}
std::function<void(Json&)> SetEntry(std::string path, std::string type, std::string field, int i,
                                    Json v) {
    return [=](Json& s) { ComponentAt(s, path, type)[field][i] = v; };
}
std::function<void(Json&)> Drop(std::string path, std::string type, std::string field) {
    return [=](Json& s) { ComponentAt(s, path, type).erase(field); };
}
// A root object with nothing on it and no children, for a reference to point at.
void AddBare(Json& s) {
    s["objects"].push_back({{"name", "Bare"}});
}

const std::string kMenu = "MenuManager: MenuManager: field ";
const std::string kPj = "Personaje: PersonajeController: field ";
const std::string kLvl = "LevelManager: LevelManager: field ";
const std::string kStore = "StoreManager: StoreManager: field ";
const std::string kNothing = ": required, but names nothing";

TEST_P(ContentContractTest, TheSceneIsRefusedNamingTheField) {
    const Edit& c = GetParam();
    Json scene = engine.content().ReadJson(engine.content().PathOf("scenes", c.scene).string());
    c.edit(scene);
    const std::string file = std::string("scenes/") + c.scene + ".json";
    try {
        world().LoadSceneNow(c.scene, scene, file);
        FAIL() << "loaded";
    } catch (const platform::LoadError& e) {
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
        Edit{"Nivel 1", "NoPauseTitle", Drop("LevelManager", "LevelManager", "PauseTxt"),
             kLvl + "\"PauseTxt\"" + kNothing},
        Edit{"Nivel 2", "NoPauseShadow", Drop("LevelManager", "LevelManager", "PauseShadowTxt"),
             kLvl + "\"PauseShadowTxt\"" + kNothing},
        Edit{"Nivel 3", "NoContinue", Drop("LevelManager", "LevelManager", "ContinueTxt"),
             kLvl + "\"ContinueTxt\"" + kNothing},
        Edit{"Nivel 4", "NoContinueShadow",
             Drop("LevelManager", "LevelManager", "ContinueShadowTxt"),
             kLvl + "\"ContinueShadowTxt\"" + kNothing},
        Edit{"Nivel 1", "NoExit", Drop("LevelManager", "LevelManager", "ExitTxt"),
             kLvl + "\"ExitTxt\"" + kNothing},
        Edit{"Nivel 1", "NoExitShadow", Drop("LevelManager", "LevelManager", "ExitShadowTxt"),
             kLvl + "\"ExitShadowTxt\"" + kNothing},
        Edit{"Nivel 1", "NoRecordTime", Drop("Personaje", "PersonajeController", "PorcentajeTxt"),
             kPj + "\"PorcentajeTxt\"" + kNothing},
        Edit{"Nivel 2", "NoGoalBanner", Drop("Personaje", "PersonajeController", "NextLvlAt"),
             kPj + "\"NextLvlAt\"" + kNothing},
        Edit{"Nivel 1", "CharacterWithoutItsSprite",
             [](Json& s) {
                 Json& list = (*ObjectAt(s, "Personaje"))["components"];
                 for (auto it = list.begin(); it != list.end(); ++it)
                     if ((*it)["type"] == "Sprite") {
                         list.erase(it);
                         break;
                     }
             },
             "Personaje: PersonajeController: needs a Sprite on its own object"},
        Edit{"Nivel 1", "NoRetryTarget",
             Drop("Canvas/DeathScreen/Panel/RetryButton", "Reset", "PjScript"),
             "Canvas/DeathScreen/Panel/RetryButton: Reset: field \"PjScript\"" + kNothing},
        Edit{"Nivel 1", "NoGoalLabel", Drop("MapManager", "MapManager", "NextLvlAt"),
             "MapManager: MapManager: field \"NextLvlAt\"" + kNothing},
        Edit{"Nivel 1", "NoSpeedUpBanner", Drop("MapManager", "MapManager", "SpeedUp"),
             "MapManager: MapManager: field \"SpeedUp\"" + kNothing},
        Edit{"Nivel 1", "NoTutorialPanel", Drop("MapManager", "MapManager", "TutorialCartel"),
             "MapManager: MapManager: field \"TutorialCartel\"" + kNothing},
        Edit{"Language", "NoTransition",
             Drop("LanguageManager", "LanguageManager", "ScreenTransition"),
             "LanguageManager: LanguageManager: field \"ScreenTransition\"" + kNothing},
        Edit{"Tienda", "NoTitle", Drop("StoreManager", "StoreManager", "Title"),
             kStore + "\"Title\"" + kNothing},
        Edit{"Tienda", "NoTitleShadow", Drop("StoreManager", "StoreManager", "TitleShadow"),
             kStore + "\"TitleShadow\"" + kNothing},
        Edit{"Tienda", "NoExplanation", Drop("StoreManager", "StoreManager", "Explain2"),
             kStore + "\"Explain2\"" + kNothing},
        Edit{"Tienda", "NoStoreTransition", Drop("StoreManager", "StoreManager", "Transition"),
             kStore + "\"Transition\"" + kNothing},
        Edit{"Tienda", "NoResultBanner", Drop("StoreManager", "StoreManager", "CartelCompra"),
             kStore + "\"CartelCompra\"" + kNothing},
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
    ContractSetTest() : GameTest(Options()) { game::MenuManager::ResetClassState(); }
    ~ContractSetTest() override { game::MenuManager::ResetClassState(); }
};

TEST_F(ContractSetTest, SettingAReferenceToAnObjectWithoutWhatItNeedsIsRefused) {
    Open("MainMenu");
    auto& menu = Only<game::MenuManager>();
    platform::Object* pivot = world().FindPath("CameraPivot");
    ASSERT_NE(pivot, nullptr);
    const platform::ObjectHandle lanes = menu.Mapa;
    EXPECT_EQ(platform::SetField(menu, "Mapa", platform::Value(pivot->handle())),
              "\"CameraPivot\" has 1 children, needs at least 8");
    EXPECT_EQ(menu.Mapa, lanes);
    EXPECT_EQ(platform::SetField(menu, "Mapa", platform::Value(lanes)), "");
}

}  // namespace
