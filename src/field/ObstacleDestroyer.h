#pragma once
// The recycler below the field: counts the rows that pass it and, after each batch of three,
// asks the level's generator to rebuild that batch above the field. In level 4 it also removes
// the end markers of the control-mirroring pickups as they leave.
#include <string>

#include "platform/core/Component.h"

namespace game {

class LevelManager;

class ObstacleDestroyer : public platform::Component {
public:
    LD_COMPONENT(ObstacleDestroyer)

    int CantObst = 0;
    int ObjectsLeft = 3;
    platform::Ref<LevelManager> LvlManager;
    platform::ObjectHandle MapScriptObjet;

    void Describe(platform::Fields& f) override;
    void Start() override;
    void OnContactBegin(platform::Object& other) override;
    void OnOverlapEnd(platform::Object& other) override;
    // The level's generator declares everything the level calls on it.
    std::string CheckContent() override;
    void CallFuction();

private:
    std::string Tag;
};

}  // namespace game
