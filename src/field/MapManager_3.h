#pragma once
// The level-3 obstacle field: normal rows three times in four (their first piece may be
// stretched), alternative rows once in four, and special obstacles that take a piece's or a
// row's place and start to move when the character comes near; stages at seconds 5 and 23.
#include "field/RowField.h"
#include "platform/core/Component.h"

namespace game {

class MapManager_3 : public platform::Component, public rows::SpecialRowState {
public:
    LD_COMPONENT(MapManager_3)

    MapManager_3() : SpecialRowState(10, platform::Color::Cyan(), platform::Color::Blue()) {}

    void Describe(platform::Fields& f) override;
    void Start() override;
    // Every frame: the rows scroll down at ActualSpeed unless a stage change holds them, and at
    // the checkpoint seconds the field drains towards the next stage.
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
    platform::Routine NextLevel();
};

}  // namespace game
