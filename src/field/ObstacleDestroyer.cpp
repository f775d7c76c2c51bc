#include "field/ObstacleDestroyer.h"

#include "level/LevelManager.h"
#include "platform/core/Describe.h"
#include "platform/core/World.h"

namespace game {

namespace {
const char* GeneratorClass(int level) {
    switch (level) {
        case 1: return "MapManager";
        case 2: return "MapManager_2";
        case 3: return "MapManager_3";
        case 4: return "MapManager_4";
        default: return nullptr;
    }
}
}  // namespace

void ObstacleDestroyer::Describe(platform::Fields& f) {
    f.state("CantObst", CantObst).value("ObjectsLeft", ObjectsLeft);
    f.ref("LvlManager", LvlManager).ref("MapScriptObjet", MapScriptObjet);
    f.state("Tag", Tag);
    f.op("CallFuction", &ObstacleDestroyer::CallFuction);
}

void ObstacleDestroyer::Start() {
    CantObst = 0;
    ObjectsLeft = 3;
    Tag = LvlManager->ActualLevel == 1 ? "Obstaculo" : "EndObstacle";
}

void ObstacleDestroyer::OnContactBegin(platform::Object& other) {
    if (other.tag() != Tag) return;
    CantObst += 1;
    // Equality, not "at least": the count runs 1..6 and the generator alternates its batches.
    if (CantObst == ObjectsLeft) {
        CallFuction();
    } else if (CantObst == 2 * ObjectsLeft) {
        CallFuction();
        CantObst = 0;
    }
}

void ObstacleDestroyer::CallFuction() {
    // Looked up at each call: the generator is whichever the level's object carries now.
    const char* cls = GeneratorClass(LvlManager->ActualLevel);
    platform::Object* holder = MapScriptObjet.get();
    if (!cls || !holder) return;
    if (platform::Component* gen = holder->GetByType(cls))
        platform::CallOperation(*gen, "RegenerarObstaculos", {});
}

void ObstacleDestroyer::OnOverlapEnd(platform::Object& other) {
    if (other.tag() != "EndInvert") return;
    world().Destroy(other);
    platform::Object* holder = MapScriptObjet.get();
    if (platform::Component* gen = holder ? holder->GetByType("MapManager_4") : nullptr)
        platform::SetField(*gen, "InverterExist", platform::Value(false));
}

}  // namespace game
