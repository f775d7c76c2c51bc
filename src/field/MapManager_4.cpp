#include "field/MapManager_4.h"

#include <iterator>
#include <optional>

#include "field/ObstacleDestroyer.h"
#include "level/LevelManager.h"
#include "level/PersonajeController.h"
#include "level/progress.h"
#include "platform/core/Describe.h"
#include "platform/core/World.h"

namespace game {

using platform::Color;
using platform::Routine;

namespace {

constexpr float kLevel4DrainAt[] = {5, 12};  // the checkpoint seconds
// The stages: speed, background colours, and the odds of special rows and of inverters and
// which inverters may come (each kept where none is given; the first field, drawn before the
// first stage's odds are set, is all special). The field drained in the last stage leads to
// the ending instead.
struct Level4Stage : rows::Stage {
    std::optional<int> probSpecialObst;
    int invertProb;
    std::optional<int> maxInvRnd;
};
constexpr Level4Stage kLevel4Stages[] = {
    {{}, 6, 3, 0},
    {{11, Color::Blue(), Color::Cyan()}, 2, 2, 2},
    {{12, Color::Cyan(), Color::Green()}, {}, 0, {}},
};
// The first stage's odds, at the start and at a retry.
void FirstStageOdds(MapManager_4& g) {
    const Level4Stage& first = kLevel4Stages[0];
    g.ProbSpecialObst = *first.probSpecialObst;
    g.InvertProb = first.invertProb;
    g.MaxInvRnd = *first.maxInvRnd;
}
// Dificultad once the last stage's field has drained: the count of the ending.
constexpr int kEndingStage = static_cast<int>(std::size(kLevel4Stages)) + 1;
constexpr float kFixedInverterX = 7.05f;
// A stretchable inverter's lowest placement, and how much higher per unit of its scale.
constexpr float kInverterBaseY = 12;
constexpr float kMinInverterScale = 0.2f, kMaxInverterScale = 0.8f;

struct TitleLine {
    const char* english;
    const char* spanish;
};
constexpr TitleLine kTitleLines[] = {
    {"Wow, you really did it", "Wow, realmente lo hiciste"},
    {"You beat the game!", "Ganaste el juego!"},
    {"i hope you had fun", "Espero que te hayas\r\ndivertido"},
    {"Game made by\r\ntarquel", "Juego hecho por\r\ntarquel"},
    {"Music by\r\nOstrevan", "Musica por\r\nOstrevan"},
    {"ostrevan.example/music", "ostrevan.example/music"},
    {"Ending song by\r\n Sallowmere", "Cancion final por\r\n Sallowmere"},
    {"Until next time, my friend", "Hasta la proxima mi amigo"},
    {"and thank you for playing!", "y gracias por jugar!"},
    {":)", ":)"},
};

}  // namespace

void MapManager_4::Describe(platform::Fields& f) {
    f.ref("PjScript", PjScript).required();
    f.ref("LvlMusic", LvlMusic).required().ref("EndingMusic", EndingMusic).required();
    f.ref("Mapa", Mapa).required();
    // Six row templates and the five special obstacles that replace parts of them; Habilitado
    // is public, the player controller clears it for the ending.
    DescribeRows(f, 11, Regeneration::SceneSet);
    f.ref("Inverters", Inverters).minCount(2).required();  // the stretchable kind, the fixed one
    f.ref("InvertHint", InvertHint);
    f.ref("Titles", Titles).required();  // ten lines to fill
    f.value("InverterExist", InverterExist);
    f.state("ActualInverter", ActualInverter);
    f.state("MaxInvRnd", MaxInvRnd).range(0, 2);  // draws an index into Inverters
    f.state("RandomInvert", RandomInvert).state("InvertProb", InvertProb);
    f.state("ExtraInvertY", ExtraInvertY);
    f.op("RegenerarObstaculos", &MapManager_4::RegenerarObstaculos);
    f.op("BeginAgain", &MapManager_4::BeginAgain);
    f.op("InitMovObstacle", &MapManager_4::InitMovObstacle);
}

void MapManager_4::Start() {
    SetNextLvlTxt();
    // ProbSpecialObst is still 0: every one of the first six rows is special.
    Ops::Begin(*this, &Ops::GenerarIniciales);
    FirstStageOdds(*this);
    // Once a second from now on, in every state: dead, in a transition, in the ending.
    InvokeRepeating([this] { InvertMap(); }, 1.0f);
}

void MapManager_4::SetNextLvlTxt() {
    const bool en = world().prefs().GetInt(progress::kLanguage) == 0;
    NextLvlAt->SetText(en ? "Achievement at 25 sec" : "Logro en 25 seg");
    platform::Object& panel = Titles->object();
    for (int i = 0; i < static_cast<int>(std::size(kTitleLines)); ++i) {
        platform::Object* line = panel.child(i);
        auto* label = line ? line->Get<platform::Label>() : nullptr;
        if (!label) continue;
        const TitleLine& t = kTitleLines[static_cast<std::size_t>(i)];
        label->SetText(en ? t.english : t.spanish);
    }
}

void MapManager_4::Update() {
    Ops::MoverObstaculos(*this);
    MoveInverter();
    Ops::AumentarDificultad(*this, kLevel4DrainAt[0], kLevel4DrainAt[1]);
}

void MapManager_4::MoveInverter() {
    // It scrolls with the field, through a transition too (it does not look at Transicion).
    if (InverterExist && ActualInverter)
        ActualInverter->Translate({0, -ActualSpeed * clock().DeltaTime(), 0});
}

void MapManager_4::InvertMap() {
    if (InverterExist) return;  // one at a time
    auto& rnd = world().random();
    if (rnd.Range(0, InvertProb) != 0) return;
    RandomInvert = rnd.Range(0, MaxInvRnd);
    platform::Object& inverter =
        world().Instantiate(*Inverters[static_cast<std::size_t>(RandomInvert)].ptr);
    ActualInverter = inverter.handle();
    const float mapaX = Mapa->localScale().x;
    if (RandomInvert != 0) {
        inverter.SetLocalScale({mapaX, 1, 1});
        inverter.Teleport({kFixedInverterX, inverter.position().y, 0});
    } else {
        inverter.SetLocalScale({mapaX, rnd.Range(kMinInverterScale, kMaxInverterScale), 1});
        // The longer it is, the higher it starts: its lower end stays just above the field.
        ExtraInvertY = (inverter.localScale().y - kMinInverterScale) * 10;
        inverter.Teleport({Mapa->position().x, kInverterBaseY + ExtraInvertY, 0});
    }
    inverter.SetParent(Mapa.get());
    InverterExist = true;
    if (InvertHint) InvertHint->Show();  // as the first one a player meets comes down
}

void MapManager_4::InitMovObstacle(platform::ObjectHandle MobileObstacle) {
    Ops::InitMovObstacle(*this, MobileObstacle);
}

platform::AudioPlayer* MapManager_4::MusicPlayer() const {
    platform::Object* first = LvlManager->object().child(0);
    return first ? first->Get<platform::AudioPlayer>() : nullptr;
}

void MapManager_4::RegenerarObstaculos() {
    if (Habilitado) return Ops::RebuildBatch(*this);
    if (!Ops::SecondDrainRequest(*this)) return;
    if (Dificultad + 1 == kEndingStage) {
        Dificultad = kEndingStage;
        // The ending: only the player controller's ending drains the field in stage 3.
        // ContInhab stays 2 and Habilitado false, so nothing more is built until a retry.
        if (auto* music = MusicPlayer()) {
            music->SetClip(EndingMusic);
            music->Play();
        }
        PjScript->AllObjectsOut = true;
        Titles->SetBool("Titles", true);
        StartRoutine(EndTitles());
        return;
    }
    Ops::StartTransition(*this);
    if (const Level4Stage* s = Ops::NextStage(*this, kLevel4Stages)) {
        if (s->probSpecialObst) ProbSpecialObst = *s->probSpecialObst;
        InvertProb = s->invertProb;
        if (s->maxInvRnd) MaxInvRnd = *s->maxInvRnd;
    }
}

Routine MapManager_4::NextLevel() {
    // The inverter is left alone: it scrolls on through the transition.
    return Ops::NextLevel(*this, &Ops::GenerarIniciales);
}

Routine MapManager_4::EndTitles() {
    co_await platform::WaitSeconds{1.0f};
    Titles->SetBool("Titles", false);
    // The titles roll on their own; once the last line has gone by, the level is over and the
    // game goes back to the menu (with the run stored, as any exit stores it) rather than
    // leave the player on an empty field that nothing can end.
    // A titles panel whose controller never reaches "Rolled" (a content fault) still ends the
    // level once the roll has had far longer than it takes.
    const bool rolled = co_await platform::WaitUntil(
        [this] { return !Titles || Titles->stateName() == kTitlesRolled; }, kTitlesBoundSeconds);
    if (!rolled)
        world().log().Write("level 4: the titles never reached \"" + std::string(kTitlesRolled) +
                            "\"; leaving for the menu");
    LvlManager->ExitButton();
}

void MapManager_4::BeginAgain() {
    // After an ending in this scene the music player holds the ending song; the player
    // controller plays the level music again right after this.
    if (PjScript->AllObjectsOut)
        if (auto* music = MusicPlayer()) music->SetClip(LvlMusic);
    if (ActualInverter) {
        world().Destroy(*ActualInverter);
        InverterExist = false;
    }
    Ops::Restart(*this, &Ops::GenerarIniciales);
    FirstStageOdds(*this);
}

}  // namespace game
