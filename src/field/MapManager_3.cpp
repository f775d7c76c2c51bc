#include "field/MapManager_3.h"

#include "field/ObstacleDestroyer.h"
#include "level/LevelManager.h"
#include "level/progress.h"
#include "platform/core/Describe.h"
#include "platform/core/World.h"

namespace game {

using platform::Color;

void MapManager_3::Describe(platform::Fields& f) {
    // Six row templates and the five special obstacles that replace parts of them.
    f.ref("NextLvlAt", NextLvlAt).required().ref("Obstaculos", Obstaculos).minCount(11).required();
    f.ref("LvlManager", LvlManager).required();
    f.value("InitialSpeed", InitialSpeed).value("ActualSpeed", ActualSpeed);
    f.ref("DestroyerScript", DestroyerScript).required().ref("SpeedUp", SpeedUp).required();
    f.ref("SlideHint", SlideHint);
    f.state("Transicion", Transicion);
    f.value("DefaultFrom", DefaultFrom).value("DefaultTo", DefaultTo);
    f.state("ActualMoveObstacle", ActualMoveObstacle).state("ActualObstacle", ActualObstacle);
    f.state("ActualChild", ActualChild).state("ToObst", ToObst);
    f.state("RandomObstacle", RandomObstacle).state("Childs", Childs).state("RndScale", RndScale);
    f.state("FromObst", FromObst).state("MinRnd", MinRnd).state("MaxRnd", MaxRnd);
    f.state("ProbSpecialObst", ProbSpecialObst).state("ContInhab", ContInhab);
    f.state("Dificultad", Dificultad).state("Primeros", Primeros).state("Habilitado", Habilitado);
    f.state("DefaultY", DefaultY).state("MoveSpeed", MoveSpeed).state("SumScale", SumScale);
    f.op("RegenerarObstaculos", &MapManager_3::RegenerarObstaculos);
    f.op("BeginAgain", &MapManager_3::BeginAgain);
    f.op("InitMovObstacle", &MapManager_3::InitMovObstacle);
}

void MapManager_3::Start() {
    SetNextLvlTxt();
    ActualSpeed = InitialSpeed;
    LvlManager->FromColor = DefaultFrom;
    LvlManager->ToColor = DefaultTo;
    // ProbSpecialObst is still 0: every one of the first six rows is special.
    GenerarIniciales();
    ProbSpecialObst = 6;
    ToObst = rows::kRows;
}

void MapManager_3::SetNextLvlTxt() {
    const bool en = world().prefs().GetInt(progress::kLanguage) == 0;
    NextLvlAt->SetText(en ? "Achievement at 30 sec" : "Logro en 30 seg");
}

void MapManager_3::Update() {
    MoverObstaculos();
    AumentarDificultad();
}

void MapManager_3::MoverObstaculos() {
    Ops::MoverObstaculos(*this);
}

void MapManager_3::AumentarDificultad() {
    Ops::AumentarDificultad(*this, 5, 23);
}

void MapManager_3::SetRandomLimits() {
    Ops::SetRandomLimits(*this);
}

void MapManager_3::GenerarIniciales() {
    Ops::GenerarIniciales(*this);
}

void MapManager_3::RandomScale(int f) {
    // The following rows rise by twice the shift.
    Ops::RandomScale(*this, f, 2);
}

int MapManager_3::GetRandomScale() {
    return Ops::GetRandomScale(*this);
}

void MapManager_3::RandomSpecialObstacle(int f) {
    Ops::RandomSpecialObstacle(*this, f);
}

void MapManager_3::InitMovObstacle(platform::ObjectHandle MobileObstacle) {
    Ops::InitMovObstacle(*this, MobileObstacle);
    if (SlideHint) SlideHint->Show();  // the first one a player meets
}

void MapManager_3::RegenerarObstaculos() {
    if (Habilitado) return Ops::RebuildBatch(*this);
    if (!Ops::DrainRequest(*this)) return;
    const int d = Dificultad;
    Dificultad = d + 1;
    if (d == 1) {
        ProbSpecialObst = 4;
        ActualSpeed = 12;
        LvlManager->FromColor = Color::Magenta();
        LvlManager->ToColor = Color::Red();
    } else if (d == 2) {
        ProbSpecialObst = 3;
        ActualSpeed = 13;
        LvlManager->FromColor = Color::Red();
        LvlManager->ToColor = Color::Yellow();
    }
}

platform::Routine MapManager_3::NextLevel() {
    return Ops::NextLevel(*this, &MapManager_3::GenerarIniciales);
}

void MapManager_3::BeginAgain() {
    // Drawn before the stage values are reset: the first field keeps the dying stage's odds.
    Ops::Restart(*this, &MapManager_3::GenerarIniciales);
    ProbSpecialObst = 6;
    ContInhab = 0;
    Dificultad = 1;
    Habilitado = true;
}

}  // namespace game
