#pragma once
// The level-2 obstacle field: six rows from three templates, one in three with its first piece
// stretched into a long wall; draining and a stage change at seconds 5 and 23; the retry. Play
// begins with the scene (no tutorial).
#include <vector>

#include "field/RowField.h"
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Content.h"
#include "platform/ui/Label.h"

namespace game {

class LevelManager;
class ObstacleDestroyer;

class MapManager_2 : public platform::Component {
public:
    LD_COMPONENT(MapManager_2)

    platform::Ref<platform::Label> NextLvlAt;
    platform::Ref<LevelManager> LvlManager;
    std::vector<platform::Asset<platform::TemplateAsset>> Obstaculos;
    float InitialSpeed = 11;
    float ActualSpeed = 11;
    platform::Ref<ObstacleDestroyer> DestroyerScript;
    platform::Ref<platform::Animator> SpeedUp;
    int RandomObstacle = 0;
    int FromObst = 0;
    int ToObst = 0;
    int RndScale = 0;
    int Childs = 0;
    int ContInhab = 0;
    int Dificultad = 1;
    float DefaultY = rows::kFieldBottomY;
    float MoveSpeed = 0;
    float SumScale = 0;
    bool Primeros = true;
    bool Habilitado = true;
    platform::Color DefaultFrom = platform::Color::Yellow();
    platform::Color DefaultTo = platform::Color::Green();
    rows::Rows ActualObstacle = rows::Rows(rows::kRows);
    platform::RoutineHandle Transicion;
    platform::ObjectHandle ActualChild;

    void Describe(platform::Fields& f) override;
    void Start() override;
    void Update() override;

    // The recycler's call after a batch has passed: rebuilds it above the field, or while
    // draining, the second call changes the stage.
    void RegenerarObstaculos();
    // The retry: a fresh field at the initial speed, back in stage 1.
    void BeginAgain();

private:
    friend struct rows::RowOps<MapManager_2>;
    using Ops = rows::RowOps<MapManager_2>;

    void SetNextLvlTxt();
    // Every frame: the rows scroll down at ActualSpeed, unless a stage change holds them.
    void MoverObstaculos();
    // Every frame: at the checkpoint seconds the field drains towards the next stage.
    void AumentarDificultad();
    // The six rows of a fresh field, from the bottom up, one in three stretched.
    void GenerarIniciales();
    void PlaceRow(int i);
    void RandomScale(int f);
    int GetRandomScale();
    platform::Routine NextLevel();
};

}  // namespace game
