#pragma once
// The level-3 obstacle field: normal rows three times in four (their first piece may be
// stretched), alternative rows once in four, and special obstacles that take a piece's or a
// row's place and start to move when the character comes near; stages at seconds 5 and 23.
#include <vector>
#include "level/Hint.h"

#include "field/RowField.h"
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Content.h"
#include "platform/ui/Label.h"

namespace game {

class LevelManager;
class ObstacleDestroyer;

class MapManager_3 : public platform::Component {
public:
    LD_COMPONENT(MapManager_3)

    platform::Ref<platform::Label> NextLvlAt;
    std::vector<platform::Asset<platform::TemplateAsset>> Obstaculos;
    platform::Ref<LevelManager> LvlManager;
    float InitialSpeed = 10;
    float ActualSpeed = 10;
    platform::Ref<ObstacleDestroyer> DestroyerScript;
    platform::Ref<platform::Animator> SpeedUp;
    platform::Ref<Hint> SlideHint;  // optional: explains the sliding blocks, once
    platform::RoutineHandle Transicion;
    platform::Color DefaultFrom = platform::Color::Cyan();
    platform::Color DefaultTo = platform::Color::Blue();
    platform::ObjectHandle ActualMoveObstacle;
    rows::Rows ActualObstacle = rows::Rows(rows::kRows);
    platform::ObjectHandle ActualChild;
    int ToObst = 0;
    int RandomObstacle = 0;
    int Childs = 0;
    int RndScale = 0;
    int FromObst = 0;
    int MinRnd = 0;
    int MaxRnd = 0;
    int ProbSpecialObst = 0;
    int ContInhab = 0;
    int Dificultad = 1;
    bool Primeros = true;
    bool Habilitado = true;
    float DefaultY = rows::kFieldBottomY;
    float MoveSpeed = 0;
    float SumScale = 0;

    void Describe(platform::Fields& f) override;
    void Start() override;
    void Update() override;

    // The recycler's call after a batch has passed: rebuilds it above the field, or while
    // draining, the second call changes the stage.
    void RegenerarObstaculos();
    // The retry: a fresh field at the initial speed, back in stage 1.
    void BeginAgain();
    // The character nears a special obstacle: it starts to slide aside.
    void InitMovObstacle(platform::ObjectHandle MobileObstacle);

private:
    friend struct rows::RowOps<MapManager_3>;
    using Ops = rows::RowOps<MapManager_3>;

    void SetNextLvlTxt();
    // The six rows of a fresh field, from the bottom up, stretched and with special obstacles
    // as drawn.
    void GenerarIniciales();
    void SetRandomLimits();
    void RandomScale(int f);
    int GetRandomScale();
    void RandomSpecialObstacle(int f);
    // Every frame: the rows scroll down at ActualSpeed, unless a stage change holds them.
    void MoverObstaculos();
    // Every frame: at the checkpoint seconds the field drains towards the next stage.
    void AumentarDificultad();
    platform::Routine NextLevel();
};

}  // namespace game
