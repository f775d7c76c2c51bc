/*
 * Runs the obstacle field of level 2 on the row operations it shares with other fields through
 * Ops. Start sets the speed and colours and builds the first rows; Update then scrolls them and
 * checks the difficulty on each frame. RegenerarObstaculos either rebuilds a batch above the
 * topmost row or, while Habilitado is false, moves on to the next stage. DefaultY is the cursor
 * that ties placement together: it holds the height for the next row, and PlaceRow moves it up.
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
constexpr float kRowGap = 8;    // between rows placed in one pass
constexpr float kBatchGap = 6;  // from the topmost row to a rebuilt batch
}  // namespace

void MapManager_2::Describe(platform::Fields& f) {
    f.ref("NextLvlAt", NextLvlAt).required().ref("LvlManager", LvlManager).required();
    f.ref("Obstaculos", Obstaculos).minCount(3).required();  // the draw picks among three
    f.value("InitialSpeed", InitialSpeed).value("ActualSpeed", ActualSpeed);
    f.ref("DestroyerScript", DestroyerScript).required().ref("SpeedUp", SpeedUp).required();
    f.state("RandomObstacle", RandomObstacle).state("FromObst", FromObst).state("ToObst", ToObst);
    f.state("RndScale", RndScale).state("Childs", Childs).state("ContInhab", ContInhab);
    f.state("Dificultad", Dificultad).state("DefaultY", DefaultY).state("MoveSpeed", MoveSpeed);
    f.state("SumScale", SumScale).state("Primeros", Primeros).state("Habilitado", Habilitado);
    f.value("DefaultFrom", DefaultFrom).value("DefaultTo", DefaultTo);
    f.state("ActualObstacle", ActualObstacle).state("Transicion", Transicion);
    f.state("ActualChild", ActualChild);
    // The level's contract looks up these two operations and the two speeds by these exact
    // strings, so a renamed one makes CheckLevelGenerator report it as missing.
    f.op("RegenerarObstaculos", &MapManager_2::RegenerarObstaculos);
    f.op("BeginAgain", &MapManager_2::BeginAgain);
}

void MapManager_2::Start() {
    SetNextLvlTxt();
    ActualSpeed = InitialSpeed;
    LvlManager->FromColor = DefaultFrom;
    LvlManager->ToColor = DefaultTo;
    GenerarIniciales();
    // ToObst is one past the last row placed, matching the half-open loop in RegenerarObstaculos.
    ToObst = rows::kRows;
}

void MapManager_2::SetNextLvlTxt() {
    rows::SetGoalText(world(), *NextLvlAt, 3,
                      {"Next lvl at 25 sec", "Achievement at 35 sec", "Siguien nivel en 25 seg",
                       "Logro en 35 seg"});
}

void MapManager_2::Update() {
    MoverObstaculos();
    AumentarDificultad();
}

void MapManager_2::MoverObstaculos() {
    Ops::MoverObstaculos(*this);
}

void MapManager_2::AumentarDificultad() {
    Ops::AumentarDificultad(*this, 5, 23);
}

// The handle is stored before RandomScale runs, since that gets only the index. With no shift for
// stretching, a row placed at 10 leaves DefaultY at 18.
void MapManager_2::PlaceRow(int i) {
    // The 3 goes with minCount(3) in Describe: a wider draw needs a larger minimum, or the index
    // could pass the end of the list.
    RandomObstacle = LvlManager->GetRealRandom(0, 3);
    platform::Object& row =
        rows::CloneAt(world(), Obstaculos[static_cast<std::size_t>(RandomObstacle)], DefaultY);
    ActualObstacle[static_cast<std::size_t>(i)] = row.handle();
    RandomScale(i);
    DefaultY += kRowGap;
}

void MapManager_2::GenerarIniciales() {
    for (int i = 0; i < rows::kRows; ++i) PlaceRow(i);
}

void MapManager_2::RandomScale(int f) {
    // The next row keeps its distance from the longer row: one shift, not two.
    Ops::RandomScale(*this, f, 1);
}

int MapManager_2::GetRandomScale() {
    return Ops::GetRandomScale(*this);
}

void MapManager_2::RegenerarObstaculos() {
    if (!Habilitado) {
        if (!Ops::DrainRequest(*this)) return;
        // The stage is read before it is raised: leaving stage 1 sets speed 13, leaving stage 2
        // sets 14, and later changes only raise the count.
        const int d = Dificultad;
        Dificultad = d + 1;
        if (d == 1) {
            ActualSpeed = 13;
            LvlManager->FromColor = Color::Magenta();
            LvlManager->ToColor = Color::Red();
        } else if (d == 2) {
            ActualSpeed = 14;
            LvlManager->FromColor = Color::Red();
            LvlManager->ToColor = Color::Yellow();
        }
        return;
    }
    platform::Object* top = Ops::TopRow(*this);
    if (!top) return;
    const platform::Object* first = top->child(0);
    // The new batch starts 6 above the topmost row plus the offset for that row's stretch, read
    // from its first child; a row without children counts as unstretched. With a top row at 20 and
    // an offset of 0, the batch starts at 26.
    DefaultY = top->position().y + kBatchGap +
               rows::StretchOffset(first ? first->localScale().y : rows::kUnstretched);
    Ops::NextBatch(*this);
    for (int i = FromObst; i < ToObst; ++i) {
        // A row may already be gone, so its handle is tested first. Destroying must come before
        // PlaceRow, which overwrites the slot and with it the handle to the old row.
        if (auto& row = ActualObstacle[static_cast<std::size_t>(i)]) world().Destroy(*row);
        PlaceRow(i);
    }
}

platform::Routine MapManager_2::NextLevel() {
    return Ops::NextLevel(*this, &MapManager_2::GenerarIniciales);
}

// Resetting Dificultad to 1 makes the next stage change the first one again, and Habilitado lets
// RegenerarObstaculos rebuild batches even if the last run ended while draining.
void MapManager_2::BeginAgain() {
    Ops::Restart(*this, &MapManager_2::GenerarIniciales);
    ContInhab = 0;
    Dificultad = 1;
    Habilitado = true;
}

}  // namespace game
