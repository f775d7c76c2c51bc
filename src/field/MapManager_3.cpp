#include "field/MapManager_3.h"

#include "level/LevelManager.h"
#include "level/progress.h"
#include "platform/core/Describe.h"
#include "platform/core/World.h"

namespace game {

using platform::Color;

namespace {
constexpr float kLevel3DrainAt[] = {5, 23};  // the checkpoint seconds
// The stages: speed, background colours and one row in how many is special (the first field,
// drawn before the first stage's odds are set, is all special).
struct Level3Stage : rows::Stage {
    int probSpecialObst;
};
constexpr Level3Stage kLevel3Stages[] = {
    {{}, 6},
    {{12, Color::Magenta(), Color::Red()}, 4},
    {{13, Color::Red(), Color::Yellow()}, 3},
};
}  // namespace

void MapManager_3::Describe(platform::Fields& f) {
    // Six row templates and the five special obstacles that replace parts of them.
    DescribeRows(f, 11);
    f.op("RegenerarObstaculos", &MapManager_3::RegenerarObstaculos);
    f.op("BeginAgain", &MapManager_3::BeginAgain);
    f.op("InitMovObstacle", &MapManager_3::InitMovObstacle);
}

void MapManager_3::Start() {
    SetNextLvlTxt();
    // ProbSpecialObst is still 0: every one of the first six rows is special.
    Ops::Begin(*this, &Ops::GenerarIniciales);
    ProbSpecialObst = kLevel3Stages[0].probSpecialObst;
}

void MapManager_3::SetNextLvlTxt() {
    const bool en = world().prefs().GetInt(progress::kLanguage) == 0;
    NextLvlAt->SetText(en ? "Achievement at 30 sec" : "Logro en 30 seg");
}

void MapManager_3::Update() {
    Ops::MoverObstaculos(*this);
    Ops::AumentarDificultad(*this, kLevel3DrainAt[0], kLevel3DrainAt[1]);
}

void MapManager_3::InitMovObstacle(platform::ObjectHandle MobileObstacle) {
    Ops::InitMovObstacle(*this, MobileObstacle);
}

void MapManager_3::RegenerarObstaculos() {
    if (Habilitado) return Ops::RebuildBatch(*this);
    if (!Ops::DrainRequest(*this)) return;
    if (const Level3Stage* s = Ops::NextStage(*this, kLevel3Stages))
        ProbSpecialObst = s->probSpecialObst;
}

platform::Routine MapManager_3::NextLevel() {
    return Ops::NextLevel(*this, &Ops::GenerarIniciales);
}

void MapManager_3::BeginAgain() {
    // Drawn before the stage values are reset: the first field keeps the dying stage's odds.
    Ops::Restart(*this, &Ops::GenerarIniciales);
    ProbSpecialObst = kLevel3Stages[0].probSpecialObst;
}

}  // namespace game
