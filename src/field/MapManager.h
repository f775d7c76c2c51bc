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

    void TutoOkButton();
    void RegenerarObstaculos();
    void BeginAgain();

private:
    friend struct rows::RowOps<MapManager>;
    using Ops = rows::RowOps<MapManager>;

    void SetNextLvlTxt();
    void Tutorial();
    void Iniciar();
    void MoverObstaculos();
    void AumentarDificultad();
    void GetRealRandom();
    void GenerarObstaculosIniciales();
    void PlaceRow(int i);
    platform::Routine NextLevel();
    platform::Routine WtfMuereDeUnaVez();
    platform::Routine StartGame();
};

}  // namespace game
