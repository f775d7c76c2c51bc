#include "field/MapManager.h"

#include <optional>
#include <string>

#include "field/ObstacleDestroyer.h"
#include "level/LevelManager.h"
#include "level/progress.h"
#include "platform/core/Describe.h"
#include "platform/core/World.h"

namespace game {

using platform::Color;
using platform::Routine;

using rows::kRows;

namespace {
// The stages: speed and background colours, the lowest template drawn, and the separation of
// the rows (kept where none is given; the first play's is the scene's, a retry's 7).
struct Level1Stage : rows::Stage {
    int limitRnd1;
    std::optional<float> separation;
};
constexpr Level1Stage kLevel1Stages[] = {
    {{}, 0, 7},
    {{14, Color::Blue(), Color::Cyan()}, 1, {}},
    {{17, Color::Cyan(), Color::Green()}, 2, 8.5f},
};
}  // namespace

void MapManager::Describe(platform::Fields& f) {
    DescribeRows(f, 5);  // the draw picks among the first five templates
    f.ref("TutoTxt", TutoTxt).required();
    f.ref("ScreenTransition", ScreenTransition).required();
    f.ref("TutorialCartel", TutorialCartel).required().ref("LevelMusic", LevelMusic).required();
    f.ref("Effects", Effects).required().ref("OkSound", OkSound).ref("OpenTuto", OpenTuto);
    f.value("ObstacleSeparation", ObstacleSeparation);
    f.state("DiePls", DiePls).state("LimitRnd1", LimitRnd1).state("PiezaAux", PiezaAux);
    f.op("TutoOkButton", &MapManager::TutoOkButton);
    f.op("RegenerarObstaculos", &MapManager::RegenerarObstaculos);
    f.op("BeginAgain", &MapManager::BeginAgain);
}

void MapManager::Start() {
    SetNextLvlTxt();
    Tutorial();
}

void MapManager::SetNextLvlTxt() {
    rows::SetGoalText(world(), *NextLvlAt, 2,
                      {"Next lvl at 30 sec", "Achievement at 35 sec", "Siguien nivel en 30 seg",
                       "Logro en 35 seg"});
}

void MapManager::Tutorial() {
    auto& prefs = world().prefs();
    if (prefs.GetInt(progress::kTutorial) != 0) {
        LvlManager->SetEnabled(true);
        Iniciar();
        return;
    }
    const bool english = prefs.GetInt(progress::kLanguage) == 0;
    std::string text =
        english
            ? "Touch the left/right side of\r\nyour screen to move, when\r\nyou stop touching "
              "the\r\nscreen or when the time\r\nis up, you will return to\r\nthe center"
            : "Toca el lado\r\nderecho/izquierdo de tu\r\npantalla para moverte,\r\nal soltar o "
              "si el tiempo se\r\nacaba, volveras al centro";
    // With a keyboard at hand, the keys that do the same.
    if (world().display().keyboard)
        text += english ? "\r\nKeys: the left/right arrows" : "\r\nTeclas: las flechas izq./der.";
    TutoTxt->SetText(std::move(text));
    Effects->SetClip(OpenTuto);
    Effects->Play();
    // Holding an unstarted routine keeps the (still empty) field idle until play begins.
    Transicion = CreateRoutine(NextLevel());
    ScreenTransition->SetFloat("Pause", 0);
    TutorialCartel->SetBool("Open", true);
}

void MapManager::TutoOkButton() {
    // The panel's animation takes the button out of reach only at its next step: a second
    // press routed in the same frame (a finger and a key let go together) must not start a
    // second game over the first.
    if (!TutorialCartel->GetBool("Open")) return;
    TutorialCartel->SetBool("Open", false);
    Effects->SetClip(OkSound);
    Effects->Play();
    world().prefs().SetInt(progress::kTutorial, 1);
    StartRoutine(StartGame());
}

Routine MapManager::StartGame() {
    co_await platform::WaitSeconds{1.0f};
    LvlManager->SetEnabled(true);
    ScreenTransition->SetFloat("Pause", 1);
    Iniciar();
}

void MapManager::Iniciar() {
    LevelMusic->Play();
    GenerarObstaculosIniciales();
    ToObst = kRows;
    LvlManager->FromColor = DefaultFrom;
    LvlManager->ToColor = DefaultTo;
    LvlManager->LerpSpeed = 1;
    DiePls = CreateRoutine(WtfMuereDeUnaVez());
    Transicion.Reset();
}

void MapManager::Update() {
    Ops::MoverObstaculos(*this);
    AumentarDificultad();
}

void MapManager::AumentarDificultad() {
    // Segundos holds whole seconds, so each test is true on every frame of that second.
    const float s = LvlManager->Segundos;
    if (s == 6) {
        Habilitado = false;
    } else if (s == 23) {
        Habilitado = false;
    } else if (s == 35) {
        ObstacleSeparation = 8;
    } else if (s == 45) {
        // One more instance per frame of play in that second. The clock also stands still on
        // 45 while paused or dead; starting instances then would pile up (a pause turns the
        // creep into a wall) or push a dead field along.
        if (LvlManager->Habilitado) DiePls = StartRoutine(WtfMuereDeUnaVez());
    }
}

void MapManager::GetRealRandom() {
    if (Dificultad >= 2 && world().random().Range(0, 2) == 0) {
        PiezaAux = Obstaculos[1];
        Obstaculos[1] = Obstaculos[0];
        Obstaculos[0] = PiezaAux;
    }
    RandomObstacle = LvlManager->GetRealRandom(LimitRnd1, 5);
}

void MapManager::PlaceRow(int i) {
    GetRealRandom();
    platform::Object& row =
        rows::CloneAt(world(), Obstaculos[static_cast<std::size_t>(RandomObstacle)], DefaultY);
    ActualObstacle[static_cast<std::size_t>(i)] = row.handle();
    DefaultY += ObstacleSeparation;
}

void MapManager::GenerarObstaculosIniciales() {
    for (int i = 0; i < kRows; ++i) PlaceRow(i);
}

void MapManager::RegenerarObstaculos() {
    if (!Habilitado) {
        // Draining before a stage change: the first request is ignored, the second starts it.
        if (!Ops::DrainRequest(*this)) return;
        if (const Level1Stage* s = Ops::NextStage(*this, kLevel1Stages)) {
            LimitRnd1 = s->limitRnd1;
            if (s->separation) ObstacleSeparation = *s->separation;
        }
        return;
    }
    // Before play begins (the tutorial panel is up) there is no field to build on.
    if (ToObst < 1 || ToObst > kRows) return;
    const auto& top = ActualObstacle[static_cast<std::size_t>(ToObst - 1)];
    const float y = top ? top->position().y : DefaultY - ObstacleSeparation;
    DefaultY = y + ObstacleSeparation;
    Ops::RefillBatch(*this, &MapManager::PlaceRow);
}

Routine MapManager::NextLevel() {
    return Ops::NextLevel(*this, &MapManager::GenerarObstaculosIniciales);
}

Routine MapManager::WtfMuereDeUnaVez() {
    // Each instance adds 0.01 units per second; it ends once the field has stopped (death).
    do {
        ActualSpeed += clock().DeltaTime() * 0.01f;
        co_await platform::NextFrame{};
    } while (ActualSpeed > 10);
}

void MapManager::BeginAgain() {
    // Drawn before the stage values are reset: the first field keeps the old stage's values.
    Ops::Restart(*this, &MapManager::GenerarObstaculosIniciales);
    LimitRnd1 = kLevel1Stages[0].limitRnd1;
    ObstacleSeparation = *kLevel1Stages[0].separation;
    DiePls.Stop();
}

}  // namespace game
