/*
 * Turns the rows' contacts with this object into rebuild requests: every third counted contact
 * calls the generator on MapScriptObjet by operation name. The count starts at zero in Start, and
 * the row steps zero it again with each fresh field, so it stays in step with the batch they
 * refill next. Objects tagged "EndInvert" are handled as they leave, apart from that count.
 */
#include "field/ObstacleDestroyer.h"

#include "level/LevelGenerator.h"
#include "level/LevelManager.h"
#include "platform/core/Describe.h"
#include "platform/core/World.h"

namespace game {

void ObstacleDestroyer::Describe(platform::Fields& f) {
    f.state("CantObst", CantObst).value("ObjectsLeft", ObjectsLeft);
    f.ref("LvlManager", LvlManager).required().ref("MapScriptObjet", MapScriptObjet).required();
    f.state("Tag", Tag);
    f.op("CallFuction", &ObstacleDestroyer::CallFuction);
}

void ObstacleDestroyer::Start() {
    CantObst = 0;
    // Start overwrites any earlier value, matching the three rows a rebuild replaces.
    ObjectsLeft = 3;
    Tag = LvlManager->ActualLevel == 1 ? "Obstaculo" : "EndObstacle";
}

std::string ObstacleDestroyer::CheckContent() {
    if (!LvlManager) return "";
    const std::string e = CheckLevelGenerator(MapScriptObjet, LvlManager->ActualLevel);
    return e.empty() ? e : "field \"MapScriptObjet\": " + e;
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
    if (platform::Component* gen = LevelGenerator(MapScriptObjet, LvlManager->ActualLevel))
        CallGenerator(*this, *gen, generator::kRegenerarObstaculos);
}

void ObstacleDestroyer::OnOverlapEnd(platform::Object& other) {
    if (other.tag() != "EndInvert") return;
    world().Destroy(other);
    // While this flag is set, level 4's InvertMap returns at once, so clearing it lets another
    // inverter come.
    if (platform::Component* gen = LevelGenerator(MapScriptObjet, 4))
        SetGeneratorField(*this, *gen, generator::kInverterExist, platform::Value(false));
}

}  // namespace game
