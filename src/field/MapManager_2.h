#pragma once
// The level-2 obstacle field: six rows from three templates, one in three with its first piece
// stretched into a long wall; draining and a stage change at seconds 5 and 23; the retry. Play
// begins with the scene (no tutorial).
#include "field/RowField.h"
#include "platform/core/Component.h"

namespace game {

class MapManager_2 : public platform::Component, public rows::StretchRowState {
public:
    LD_COMPONENT(MapManager_2)

    MapManager_2() : StretchRowState(11, platform::Color::Yellow(), platform::Color::Green()) {}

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

private:
    friend struct rows::RowOps<MapManager_2>;
    using Ops = rows::RowOps<MapManager_2>;

    void SetNextLvlTxt();
    // The six rows of a fresh field, from the bottom up, one in three stretched.
    void GenerarIniciales();
    void PlaceRow(int i);
    platform::Routine NextLevel();
};

}  // namespace game
