/*
 * Stacks rows of obstacles upward along a running height, DefaultY, and gives the shared row
 * operations this level's numbers. Each frame scrolls the rows before testing the checkpoint
 * seconds. Once a batch has passed, RegenerarObstaculos refills it or, while Habilitado is false,
 * works towards the next stage. Fresh fields and refills both place rows through PlaceRow, which
 * relies on DefaultY being set beforehand.
 */
#include "field/MapManager_2.h"

#include "field/ObstacleDestroyer.h"
#include "level/LevelManager.h"
#include "level/progress.h"
#include "platform/core/Describe.h"
#include "platform/core/World.h"

namespace game {

using platform::Color;

namespace {
constexpr float kLevel2DrainAt[] = {5, 23};  // the checkpoint seconds
constexpr float kRowGap = 8;                 // between rows placed in one pass
constexpr float kBatchGap = 6;               // from the topmost row to a rebuilt batch
// The stages: speed and background colours.
constexpr rows::Stage kLevel2Stages[] = {
    {},
    {13, Color::Magenta(), Color::Red()},
    {14, Color::Red(), Color::Yellow()},
};
}  // namespace

void MapManager_2::Describe(platform::Fields& f) {
    DescribeRows(f, 3);  // the draw picks among three
    f.op("RegenerarObstaculos", &MapManager_2::RegenerarObstaculos);
    f.op("BeginAgain", &MapManager_2::BeginAgain);
}

void MapManager_2::Start() {
    SetNextLvlTxt();
    Ops::Begin(*this, &MapManager_2::GenerarIniciales);
}

void MapManager_2::SetNextLvlTxt() {
    rows::SetGoalText(world(), *NextLvlAt, 3,
                      {"Next lvl at 25 sec", "Achievement at 35 sec", "Siguien nivel en 25 seg",
                       "Logro en 35 seg"});
}

void MapManager_2::Update() {
    Ops::MoverObstaculos(*this);
    Ops::AumentarDificultad(*this, kLevel2DrainAt[0], kLevel2DrainAt[1]);
}

void MapManager_2::PlaceRow(int i) {
    RandomObstacle = LvlManager->GetRealRandom(0, 3);
    platform::Object& row =
        rows::CloneAt(world(), Obstaculos[static_cast<std::size_t>(RandomObstacle)], DefaultY);
    // Stored before the scaling step, which is given the index and not the row itself.
    ActualObstacle[static_cast<std::size_t>(i)] = row.handle();
    // The next row keeps its distance from the longer row: one shift, not two.
    Ops::RandomScale(*this, i, 1);
    DefaultY += kRowGap;
}

void MapManager_2::GenerarIniciales() {
    for (int i = 0; i < rows::kRows; ++i) PlaceRow(i);
}

void MapManager_2::RegenerarObstaculos() {
    if (!Habilitado) {
        if (Ops::DrainRequest(*this)) Ops::NextStage(*this, kLevel2Stages);
        return;
    }
    platform::Object* top = Ops::TopRow(*this);
    if (!top) return;
    const platform::Object* first = top->child(0);
    // The height is measured again from the live top row, since the field has scrolled since
    // DefaultY was last advanced. With that row at 40, the batch starts at 46 plus the offset for
    // its first piece's stretch; a row without children counts as unstretched.
    DefaultY = top->position().y + kBatchGap +
               rows::StretchOffset(first ? first->localScale().y : rows::kUnstretched);
    Ops::RefillBatch(*this, &MapManager_2::PlaceRow);
}

platform::Routine MapManager_2::NextLevel() {
    return Ops::NextLevel(*this, &MapManager_2::GenerarIniciales);
}

void MapManager_2::BeginAgain() {
    Ops::Restart(*this, &MapManager_2::GenerarIniciales);
}

}  // namespace game
