#pragma once
// Level 1 run headless on the real content: fixed 1/60 s frames, a seeded random source and an
// in-memory preference store. Helpers reach the level's components, their declared state (by
// name, as tools read it), the banners' animation parameters, and stand in for the collision
// system where a test needs a contact at an exact moment.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

#include "GameFixture.h"
#include "app/GameRegistry.h"
#include "field/MapManager.h"
#include "field/ObstacleDestroyer.h"
#include "level/LevelGenerator.h"
#include "level/LevelManager.h"
#include "level/PauseButton.h"
#include "level/PersonajeController.h"
#include "level/Reset.h"
#include "level/progress.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/core/World.h"
#include "platform/engine/Engine.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace level_test {

using game::progress::AchievementKey;
using game::progress::LevelKey;
using game::progress::LevelSuffix;

inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr float kCharacterY = -6.55f;

inline platform::EngineOptions LevelOptions(std::uint64_t seed) {
    platform::EngineOptions o;
    o.contentDir = LD_SOURCE_DIR "/content";
    o.seed = seed;
    o.frameTime = kFrame;
    o.headless = true;
    o.registerGame = game::RegisterGameComponents;
    return o;
}

class LevelTest : public game_test::GameTest {
protected:
    explicit LevelTest(std::uint64_t seed = 11) : GameTest(LevelOptions(seed)) {}
    explicit LevelTest(platform::EngineOptions options) : GameTest(std::move(options)) {}
    // A call by name to the level's generator that failed is a fault, whatever the test.
    void TearDown() override {
        for (const auto& line : world().log().lines())
            EXPECT_EQ(line.find(game::kGeneratorCallFailed), std::string::npos) << line;
    }

    platform::Clock& clock() { return world().clock(); }

    // The store as the first launch leaves it (volumes full, language chosen, level 1 open),
    // then "Nivel 1" loaded and its first frame run, so every start has happened.
    void OpenLevel1(bool tutorialSeen = true, int language = 0) {
        prefs().SetInt("Lvl1Unlocked", 1);
        prefs().SetFloat("MusicVolume", 1.0f);
        prefs().SetFloat("SfxVolume", 1.0f);
        prefs().SetInt("Language", language);
        prefs().SetInt("Tutorial", tutorialSeen ? 1 : 0);
        LoadLevel1();
        engine.Step(1);
    }
    // Loads the scene without running a frame: no start has run yet.
    void LoadLevel1() { LoadLevel("Nivel 1"); }
    void LoadLevel(std::string_view scene) {
        world().LoadSceneNow(scene);
        lvl_ = &Only<game::LevelManager>();
        pj_ = &Only<game::PersonajeController>();
        map_ = Any<game::MapManager>();
        destroyer_ = &Only<game::ObstacleDestroyer>();
    }
    // Another level's scene, with the same store as OpenLevel1, its first frame run.
    void OpenLevel(std::string_view scene, int language = 0) {
        prefs().SetFloat("MusicVolume", 1.0f);
        prefs().SetFloat("SfxVolume", 1.0f);
        prefs().SetInt("Language", language);
        LoadLevel(scene);
        engine.Step(1);
    }

    game::LevelManager& lvl() { return *lvl_; }
    game::PersonajeController& pj() { return *pj_; }
    game::MapManager& map() { return *map_; }
    game::ObstacleDestroyer& destroyer() { return *destroyer_; }
    platform::Object& character() { return pj().object(); }

    template <class T>
    T* Any() {
        T* found = nullptr;
        world().ForEach<T>([&](T& c) { found = &c; });
        return found;
    }
    platform::Object& At(std::string_view path) {
        platform::Object* o = world().FindPath(path);
        if (!o) throw std::runtime_error("no object " + std::string(path));
        return *o;
    }
    template <class T>
    T& Part(std::string_view path) {
        T* t = At(path).Get<T>();
        if (!t)
            throw std::runtime_error(std::string(path) + " has no " + std::string(T::kTypeName));
        return *t;
    }
    bool Param(std::string_view path, std::string_view name) {
        return Part<platform::Animator>(path).GetBool(name);
    }
    std::string Text(std::string_view path) { return Part<platform::Label>(path).text; }

    // The character's collider off: rows pass through it, so movement tests never die.
    void Untouchable() { CharacterCollider().SetEnabled(false); }
    platform::Component& CharacterCollider() {
        platform::Component* c = character().GetPart("collider");
        if (!c) throw std::runtime_error("the character has no collider");
        return *c;
    }
    // Rows and level clock stand still, so only the test moves them.
    void FreezeField() {
        map().ActualSpeed = 0;
        lvl().Habilitado = false;
    }
    // The level clock at t seconds; the labels follow on the next running frame.
    void SetClock(float t) { Set(lvl(), "ActualTime", t); }
    // The whole-second and sub-second values a run ends with, as the clock would leave them.
    void SetRun(float seconds, float sixtieths) {
        lvl().Segundos = seconds;
        lvl().Milisegundos = sixtieths;
    }

    // An object of that tag beginning a solid contact with the character, as the collision
    // system reports it: the death (or the level-4 ending) starts right now. Only a collider
    // that is on meets anything, so a test that kept the character untouchable switches it
    // back on for the contact.
    void TouchCharacter(std::string tag = "Obstaculo") {
        CharacterCollider().SetEnabled(true);
        pj().OnContactBegin(Probe(std::move(tag)));
    }
    platform::Object& Probe(std::string tag) {
        platform::Object& o = world().CreateObject("Probe " + tag);
        o.SetTag(std::move(tag));
        return o;
    }

    float X() { return character().position().x; }
    int IsReturning() { return Get<int>(pj(), "IsReturning"); }
    bool CanMove() { return Get<bool>(pj(), "CanMove"); }
    static int Frames(double seconds) { return platform::Engine::FramesFor(seconds, kFrame); }

    int Count(std::string_view name) { return world().CountName(name); }
    // Every row clone in the world, owned by the generator or not.
    int RowClones() {
        int n = 0;
        for (const char* t :
             {"Row Left", "Row Right", "Row Centre", "Row Centre Left", "Row Centre Right"})
            n += Count(std::string(t) + "(Clone)");
        return n;
    }
    int LiveRows() {
        int n = 0;
        for (const auto& row : map().ActualObstacle)
            if (row && !row->pendingDestroy()) ++n;
        return n;
    }
    float RowY(int i) { return map().ActualObstacle[static_cast<std::size_t>(i)]->position().y; }

    void SetPref(std::string_view key, int v) { prefs().SetInt(key, v); }
    int Pref(std::string_view key) { return prefs().GetInt(key); }

private:
    game::LevelManager* lvl_ = nullptr;
    game::PersonajeController* pj_ = nullptr;
    game::MapManager* map_ = nullptr;
    game::ObstacleDestroyer* destroyer_ = nullptr;
};

}  // namespace level_test
