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

class LevelManager;
class ObstacleDestroyer;

class MapManager : public platform::Component {
public:
    LD_COMPONENT(MapManager)

    platform::Ref<platform::Label> TutoTxt;
    platform::Ref<platform::Label> NextLvlAt;
    platform::Ref<LevelManager> LvlManager;
    platform::Ref<ObstacleDestroyer> DestroyerScript;
    std::vector<platform::Asset<platform::TemplateAsset>> Obstaculos;
    platform::Ref<platform::Animator> SpeedUp;
    platform::Ref<platform::Animator> ScreenTransition;
    platform::Ref<platform::Animator> TutorialCartel;
    platform::Ref<platform::AudioPlayer> LevelMusic;
    platform::Ref<platform::AudioPlayer> Effects;
    platform::Asset<platform::AudioClip> OkSound;
    platform::Asset<platform::AudioClip> OpenTuto;
    float InitialSpeed = 9;
    float ActualSpeed = 9;
    float ObstacleSeparation = 7;
    bool Habilitado = true;
    platform::Color DefaultFrom = platform::Color::Red();
    platform::Color DefaultTo = platform::Color::Green();
    platform::RoutineHandle Transicion;
    platform::RoutineHandle DiePls;
    int RandomObstacle = 0;
    int FromObst = 0;
    int ToObst = 0;
    int ContInhab = 0;
    int Dificultad = 1;
    int LimitRnd1 = 0;
    float DefaultY = 9.5f;
    float MoveSpeed = 0;
    bool Primeros = true;
    std::vector<platform::ObjectHandle> ActualObstacle = std::vector<platform::ObjectHandle>(6);
    platform::Asset<platform::TemplateAsset> PiezaAux;

    void Describe(platform::Fields& f) override;
    void Start() override;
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
    // Every frame: the rows scroll down at ActualSpeed, unless a stage change holds them.
    void MoverObstaculos();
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
