#pragma once
// The level-1 obstacle field: six live rows in two batches of three, scrolled down every frame
// and rebuilt above the field when the recycler reports a batch has passed; difficulty stages
// at fixed seconds of the level clock; the one-time tutorial; the retry.
#include <vector>

#include "field/RowField.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/core/Component.h"
#include "platform/core/Content.h"
#include "platform/ui/Label.h"

namespace game {

class MapManager : public platform::Component, public rows::RowState {
public:
    LD_COMPONENT(MapManager)

    MapManager() : RowState(9, platform::Color::Red(), platform::Color::Green()) {}

    platform::Ref<platform::Label> TutoTxt;
    platform::Ref<platform::Animator> ScreenTransition;
    platform::Ref<platform::Animator> TutorialCartel;
    platform::Ref<platform::AudioPlayer> LevelMusic;
    platform::Ref<platform::AudioPlayer> Effects;
    platform::Asset<platform::AudioClip> OkSound;
    platform::Asset<platform::AudioClip> OpenTuto;
    float ObstacleSeparation = 7;
    platform::RoutineHandle DiePls;
    int LimitRnd1 = 0;
    platform::Asset<platform::TemplateAsset> PiezaAux;

    void Describe(platform::Fields& f) override;
    void Start() override;
    // Every frame: the rows scroll down at ActualSpeed unless a stage change holds them, then
    // AumentarDificultad.
    void Update() override;

    // The tutorial panel's OK: the panel closes and play begins a second later.
    void TutoOkButton();
    // The recycler's call after a batch has passed: rebuilds it above the field, or while
    // draining, the second call changes the stage.
    void RegenerarObstaculos();
    // The retry: a fresh field at the initial speed, back in stage 1.
    void BeginAgain();

private:
    friend struct rows::RowOps<MapManager>;
    using Ops = rows::RowOps<MapManager>;

    void SetNextLvlTxt();
    // Opens the tutorial panel on the first run; afterwards play begins at once.
    void Tutorial();
    // Play begins: the music, the first six rows, stage 1's colours.
    void Iniciar();
    // Every frame: at the checkpoint seconds the field drains towards the next stage; from 45 s
    // on the speed creeps.
    void AumentarDificultad();
    void GetRealRandom();
    // The six rows of a fresh field, from the bottom up.
    void GenerarObstaculosIniciales();
    void PlaceRow(int i);
    platform::Routine NextLevel();
    // The speed creep of the last stage: 0.01 units per second per instance, until a death.
    platform::Routine WtfMuereDeUnaVez();
    platform::Routine StartGame();
};

}  // namespace game
