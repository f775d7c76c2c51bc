#pragma once
// The level-4 obstacle field: level 3's rows and special obstacles, inverters that mirror the
// controls while the character is inside one (at most one at a time, offered once a second),
// stages at seconds 5 and 12, and the ending: once the player controller's ending has drained
// the field, the ending song, the end titles and then the way back to the menu.
#include <vector>

#include "field/RowField.h"
#include "level/Hint.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/core/Component.h"
#include "platform/core/Content.h"

namespace game {

class PersonajeController;

class MapManager_4 : public platform::Component, public rows::SpecialRowState {
public:
    LD_COMPONENT(MapManager_4)

    MapManager_4() : SpecialRowState(10, platform::Color::Cyan(), platform::Color::Blue()) {}

    // The state the titles panel's controller settles in once its last line has rolled by.
    static constexpr std::string_view kTitlesRolled = "Rolled";
    // How long the ending waits for it at most, in seconds (the roll and its hold take 18).
    static constexpr float kTitlesBoundSeconds = 60;

    platform::Ref<PersonajeController> PjScript;
    platform::Asset<platform::AudioClip> LvlMusic;
    platform::Asset<platform::AudioClip> EndingMusic;
    platform::ObjectHandle Mapa;
    std::vector<platform::Asset<platform::TemplateAsset>> Inverters;
    platform::Ref<Hint> InvertHint;  // optional: explains the inverters, once
    platform::Ref<platform::Animator> Titles;
    bool InverterExist = false;
    platform::ObjectHandle ActualInverter;
    int MaxInvRnd = 0;
    int RandomInvert = 0;
    int InvertProb = 0;
    float ExtraInvertY = 0;

    void Describe(platform::Fields& f) override;
    void Start() override;
    // Every frame: the rows scroll down at ActualSpeed unless a stage change holds them, the
    // inverter scrolls with the field, and at the checkpoint seconds the field drains towards
    // the next stage.
    void Update() override;

    // The recycler's call after a batch has passed: rebuilds it above the field, or while
    // draining, the second call changes the stage; after the last stage the end titles roll.
    void RegenerarObstaculos();
    // The retry: a fresh field at the initial speed, back in stage 1.
    void BeginAgain();
    // The character nears a special obstacle: it starts to slide aside.
    void InitMovObstacle(platform::ObjectHandle MobileObstacle);

private:
    friend struct rows::RowOps<MapManager_4>;
    using Ops = rows::RowOps<MapManager_4>;

    void SetNextLvlTxt();
    // Once a second, by chance and while none is on the field, places an inverter above it.
    void InvertMap();
    // Every frame: the inverter scrolls down with the field.
    void MoveInverter();
    platform::Routine EndTitles();
    platform::Routine NextLevel();
    platform::AudioPlayer* MusicPlayer() const;
};

}  // namespace game
