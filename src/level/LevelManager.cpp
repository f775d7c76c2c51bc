#include "level/LevelManager.h"

#include <algorithm>
#include <cmath>

#include "level/PersonajeController.h"
#include "level/progress.h"
#include "platform/core/Describe.h"
#include "platform/core/World.h"

namespace game {

using platform::Color;
using platform::Fields;
using progress::LevelSuffix;

void LevelManager::Describe(Fields& f) {
    f.ref("PjScript", PjScript).required().ref("ButtonSound", ButtonSound);
    f.ref("ExitSound", ExitSound);
    f.ref("PauseMenu", PauseMenu).required().ref("ScreenTransition", ScreenTransition).required();
    f.ref("Seg", Seg).required().ref("Ms", Ms).required();
    f.ref("AchievementTxt", AchievementTxt).required();
    f.ref("NewRecordTxt", NewRecordTxt).required().ref("SpeedUpTxt", SpeedUpTxt).required();
    f.ref("LevelUnlockedTxt", LevelUnlockedTxt).required();
    f.ref("PauseTxt", PauseTxt).required().ref("PauseShadowTxt", PauseShadowTxt).required();
    f.ref("ContinueTxt", ContinueTxt).required();
    f.ref("ContinueShadowTxt", ContinueShadowTxt).required();
    f.ref("ExitTxt", ExitTxt).required().ref("ExitShadowTxt", ExitShadowTxt).required();
    f.ref("MapSprite", MapSprite).required();
    f.value("FromColor", FromColor).value("ToColor", ToColor);
    f.value("ActualLevel", ActualLevel).range(1, 4).value("LevelGoal", LevelGoal);
    f.value("LevelAchievement", LevelAchievement).value("LerpSpeed", LerpSpeed);
    f.state("Milisegundos", Milisegundos).state("Segundos", Segundos);
    f.state("Habilitado", Habilitado);
    f.state("SegRecordTxt", SegRecordTxt).state("MsRecordTxt", MsRecordTxt);
    f.state("LevelMusic", LevelMusic);
    f.state("RandomObstacle", RandomObstacle).state("RandomAnterior", RandomAnterior);
    f.state("RandomRepeat", RandomRepeat).state("ActualLerp", ActualLerp);
    f.state("ActualTime", ActualTime).state("ResumeDelay", ResumeDelay);
    f.op("PauseSystem", &LevelManager::PauseSystem).op("Resume", &LevelManager::Resume);
    f.op("ExitButton", &LevelManager::ExitButton).op("ResetTime", &LevelManager::ResetTime);
    f.op("IsNewRecord", &LevelManager::IsNewRecord);
    f.op("IsLevelUnlocked", &LevelManager::IsLevelUnlocked);
    f.op("IsAchievement", &LevelManager::IsAchievement);
    f.op("GetRealRandom", &LevelManager::GetRealRandom);
}

void LevelManager::Start() {
    ScreenTransition->SetFloat("Pause", 0);
    StartRoutine(Init());
    platform::Object* music = object().child(0);
    LevelMusic = platform::MakeRef(music ? music->Get<platform::AudioPlayer>() : nullptr);
    SetLanguage();
    if (auto* own = object().Get<platform::AudioPlayer>())
        own->SetVolume(progress::Volume(world().prefs(), progress::kSfxVolume));
    if (LevelMusic)
        LevelMusic->SetVolume(progress::Volume(world().prefs(), progress::kMusicVolume));
}

// Holds the transition's "Pause" value at the 0 set by Start for a tenth of a second, then raises
// it to 1. PauseButton refuses a pause while it is below 1.
platform::Routine LevelManager::Init() {
    co_await platform::WaitSeconds{0.1f};
    ScreenTransition->SetFloat("Pause", 1);
}

// Language 0 is English and any other value Spanish. Only Start calls this, so the texts keep the
// language that was stored when the level began.
void LevelManager::SetLanguage() {
    const bool en = world().prefs().GetInt(progress::kLanguage) == 0;
    auto pair = [](platform::Ref<platform::Label>& a, platform::Ref<platform::Label>& b,
                   const char* text) {
        a->SetText(text);
        b->SetText(text);
    };
    pair(PauseTxt, PauseShadowTxt, en ? "Pause" : "Pausa");
    pair(ContinueTxt, ContinueShadowTxt, en ? "Continue" : "Continuar");
    pair(ExitTxt, ExitShadowTxt, en ? "Exit" : "Salir");
    AchievementTxt->SetText(en ? "Achievement\r\nUnlocked!" : "Logro\r\n Desbloqueado!");
    NewRecordTxt->SetText(en ? "New Record!" : "Nuevo Record!");
    SpeedUpTxt->SetText(en ? "Speed Up!" : "Acelera!");
    switch (ActualLevel) {
        case 1:
            LevelUnlockedTxt->SetText(en ? "Level 2\r\nUnlocked!" : "Nivel 2\r\n Desbloqueado!");
            break;
        case 2:
            LevelUnlockedTxt->SetText(en ? "Level 3\r\nUnlocked!" : "Nivel 3\r\n Desbloqueado!");
            break;
        case 3:
            LevelUnlockedTxt->SetText(en ? "Level 4\r\nUnlocked" : "Nivel 4\r\nDesbloqueado!");
            break;
        default:
            break;  // level 4 keeps the scene's own text
    }
}

void LevelManager::Update() {
    ParpadearColor();
    Puntuacion();
    // The screen stays on while the level plays; paused, and once the level is gone, it may
    // sleep.
    world().display().keepAwake = clock().TimeScale() > 0;
}

void LevelManager::OnDestroy() {
    world().display().keepAwake = false;
}

void LevelManager::ParpadearColor() {
    // The blink runs from one colour to the other and jumps back; with reduced motion the
    // same phase is drawn there and back again, a steady fade with no jump.
    const bool steady = world().display().reduceMotion;
    const float shown = steady ? 1 - std::abs(2 * std::min(ActualLerp, 1.0f) - 1) : ActualLerp;
    MapSprite->SetColor(Color::Lerp(FromColor, ToColor, shown));
    if (ActualLerp < 1)
        ActualLerp += LerpSpeed * clock().DeltaTime();
    else
        ActualLerp = 0;
}

void LevelManager::Puntuacion() {
    // A stopped clock keeps its last values, so the checks made after a death still read the time
    // of that run.
    if (!Habilitado) return;
    const float t = ActualTime + clock().DeltaTime();
    ActualTime = t;
    Segundos = std::trunc(t);
    // The second label counts sixtieths of a second, from the fraction's hundredths.
    const int h = static_cast<int>(std::fmod(t, 1.0f) * 100.0f);
    // Integer division keeps this within 0 to 59: at 12.75 s, h is 75 and 4500 / 100 gives 45; the
    // largest h, 99, gives 59.
    Milisegundos = static_cast<float>((h * 60) / 100);
    Ms->SetText(std::to_string(static_cast<int>(Milisegundos)));
    Seg->SetText(std::to_string(static_cast<int>(Segundos)) + ":");
}

void LevelManager::PauseSystem() {
    if (PjScript->MostrandoTitulos) return;
    // During a continue's delay the level is still paused: it stays so, the menu shown again.
    ResumeDelay.Stop();
    if (LevelMusic) LevelMusic->Pause();
    platform::PlayOwn(*this, ButtonSound);
    PauseMenu->SetBool("MenuOn", true);
    Habilitado = false;
    clock().SetTimeScale(0);
}

void LevelManager::Resume() {
    if (Leaving()) return;
    PauseMenu->SetBool("MenuOn", false);
    // Continue pressed again during the delay keeps the delay of the first press.
    if (!Resuming()) ResumeDelay = StartRoutine(Reanudar());
    platform::PlayOwn(*this, ButtonSound);
}

platform::Routine LevelManager::Reanudar() {
    // The wait runs on real time because PauseSystem has left the time scale at 0, where a scaled
    // wait would not run out. Clock, time scale and music come back together after it.
    co_await platform::WaitRealSeconds{0.2f};
    Habilitado = true;
    clock().SetTimeScale(1);
    if (LevelMusic) LevelMusic->Resume();
}

void LevelManager::ExitButton() {
    // Leaving a run stores its record, unlock and achievement exactly as a death would.
    IsNewRecord();
    IsLevelUnlocked();
    IsAchievement();
    // This is the flag Leaving() reads: once it is set, Resume returns at once and PauseButton
    // reports the control unavailable.
    ScreenTransition->SetBool("Transition", true);
    platform::PlayOwn(*this, ExitSound);
}

// Seconds decide first and sixtieths only break a tie: against a stored 30:20, a run of 30:45 wins
// and one of 29:59 does not. An equal time is no record. The keys stay in members because
// ActualizarRecord writes through them and the character's ShowRecord reads the record back with
// them, so this must run before either.
bool LevelManager::IsNewRecord() {
    auto& prefs = world().prefs();
    SegRecordTxt = progress::LevelKey(ActualLevel, LevelSuffix::SegRecord);
    MsRecordTxt = progress::LevelKey(ActualLevel, LevelSuffix::MsRecord);
    const float s = static_cast<float>(prefs.GetInt(SegRecordTxt));
    bool stored = false;
    if (Segundos != s) {
        if (Segundos > s) ActualizarRecord(stored);
    } else if (Milisegundos > static_cast<float>(prefs.GetInt(MsRecordTxt))) {
        ActualizarRecord(stored);
    }
    // 50 lies outside every range the generators draw from, so the next draw is never a repeat.
    RandomAnterior = 50;
    RandomRepeat = 0;
    return stored;
}

// Both halves are written together, so the stored pair belongs to a single run.
void LevelManager::ActualizarRecord(bool& stored) {
    world().prefs().SetInt(SegRecordTxt, static_cast<int>(Segundos));
    world().prefs().SetInt(MsRecordTxt, static_cast<int>(Milisegundos));
    stored = true;
}

// True only for the run that opens the next level; once the key is set, later calls return false.
// Whole seconds count, so with a goal of 30 a time of 29.9 s is not enough.
bool LevelManager::IsLevelUnlocked() {
    const auto key = progress::LevelKey(ActualLevel + 1, LevelSuffix::Unlocked);
    if (world().prefs().GetInt(key) != 0 || Segundos < static_cast<float>(LevelGoal)) return false;
    world().prefs().SetInt(key, 1);
    return true;
}

bool LevelManager::IsAchievement() {
    const auto key = progress::AchievementKey(ActualLevel);
    if (world().prefs().GetInt(key) != 0 || !AchievementTimeReached()) return false;
    world().prefs().SetInt(key, 1);
    return true;
}

// Segundos and Milisegundos are derived from ActualTime but cleared too; otherwise a check made
// before the next Puntuacion would still see the previous run's time.
void LevelManager::ResetTime() {
    ActualTime = 0;
    Milisegundos = 0;
    Segundos = 0;
}

// Lets a value come up twice in a row but not a third time. After 3, another 3 raises RandomRepeat
// to 1 and is accepted; a further 3 raises it to 2 and is redrawn until it differs.
int LevelManager::GetRealRandom(int From, int To) {
    auto& rnd = world().random();
    int r = rnd.Range(From, To);
    RandomObstacle = r;
    if (r == RandomAnterior) {
        RandomRepeat += 1;
        // A range of fewer than two values can never give another value: accept the repeat
        // rather than draw forever. The count then goes past 2, so the next wider range still
        // refuses this value a further time.
        if (RandomRepeat >= 2 && static_cast<long long>(To) - From >= 2) {
            // At least two values are in range and just one is refused, so a different draw is
            // possible.
            while (r == RandomAnterior) {
                r = rnd.Range(From, To);
                RandomObstacle = r;
            }
            RandomRepeat = 0;
        }
    } else {
        RandomRepeat = 0;
    }
    RandomAnterior = r;
    return r;
}

}  // namespace game
