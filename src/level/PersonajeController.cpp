#include "level/PersonajeController.h"

#include <cmath>

#include "level/LevelGenerator.h"
#include "level/LevelManager.h"
#include "level/progress.h"
#include "platform/core/Describe.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/EnumSlot.h"

namespace game {

using platform::Color;
using platform::NextFrame;
using platform::Routine;
using platform::Value;
using platform::WaitSeconds;

namespace {
constexpr float kCharacterY = -6.55f;
// A touch this close before the character gets back is carried out on arrival.
constexpr double kCoyoteWindow = 0.15;
}  // namespace

void PersonajeController::Describe(platform::Fields& f) {
    f.state("myRenderer", myRenderer);
    f.state("shaderGUItext", shaderGUItext).state("shaderSpritesDefault", shaderSpritesDefault);
    f.ref("DeathSound", DeathSound).ref("DashSound", DashSound).ref("RecordSound", RecordSound);
    f.ref("LvlScript", LvlScript).required().ref("MapScript", MapScript).required();
    // Three lanes, a dash that gets there and a stay of at most an hour.
    f.value("Carriles", Carriles).count(3).value("DashSpeed", DashSpeed).range(0.01, 1000);
    f.value("MaxStay", MaxStay).range(0, 3600);
    f.ref("DashParticles", DashParticles).required().ref("DeathEffect", DeathEffect).required();
    f.ref("PropulEffect", PropulEffect).required().ref("CameraAnim", CameraAnim).required();
    f.ref("RecordTxt", RecordTxt).required().ref("PorcentajeTxt", PorcentajeTxt).required();
    f.ref("DeathScreen", DeathScreen).required().ref("LvlUnlockText", LvlUnlockText).required();
    f.ref("AchievementsUnlocked", AchievementsUnlocked).required();
    f.ref("NextLvlAt", NextLvlAt).required();
    f.state("DistX", DistX).state("TotalDesp", TotalDesp).state("StayTime", StayTime);
    f.state("TimePressed", TimePressed).state("VelTitles", VelTitles);
    f.state("IsReturning", IsReturning);
    f.value("CarrilActual", CarrilActual)
        .range(0, 2)
        .value("CarrilDefault", CarrilDefault)
        .range(0, 2);
    f.state("Inverted", Inverted).state("AllObjectsOut", AllObjectsOut);
    f.state("MostrandoTitulos", MostrandoTitulos).state("CambiarCarril", CambiarCarril);
    f.state("CanMove", CanMove).state("RightPressed", RightPressed);
    f.state("RightButttonPressed", RightButttonPressed);
    f.state("LeftButtonPressed", LeftButtonPressed);
    f.state("LevelUnlocked", LevelUnlocked).state("NewAchievement", NewAchievement);
    f.op("RightButton", &PersonajeController::RightButton);
    f.op("LeftButton", &PersonajeController::LeftButton);
    f.op("SoltarDerecha", &PersonajeController::SoltarDerecha);
    f.op("SoltarIzquierda", &PersonajeController::SoltarIzquierda);
    f.op("Resetear", &PersonajeController::Resetear);
}

void PersonajeController::Start() {
    if (auto* own = object().Get<platform::AudioPlayer>())
        own->SetVolume(progress::Volume(world().prefs(), progress::kSfxVolume));
    // Never started: stopping it before the first dash does nothing.
    CambiarCarril = CreateRoutine(MoverPersonaje(10, -1));
    myRenderer = object().GetRef<platform::Sprite>();
    shaderGUItext = platform::FindDrawMode("silhouette");
    shaderSpritesDefault = platform::FindDrawMode("normal");
}

// --- Lane movement -------------------------------------------------------------------------

void PersonajeController::RightButton() {
    if (Inverted) {
        IniciarLeftDash();
        LeftButtonPressed = true;
        RightPressed = false;
    } else {
        IniciarRightDash();
        RightButttonPressed = true;
        RightPressed = true;
    }
    MarkPress();
}

void PersonajeController::LeftButton() {
    if (Inverted) {
        IniciarRightDash();
        RightButttonPressed = true;
        RightPressed = true;
    } else {
        IniciarLeftDash();
        LeftButtonPressed = true;
        RightPressed = false;
    }
    MarkPress();
}

void PersonajeController::MarkPress() {
    TimePressed = clock().Time();
    // The window is measured on the exact clock: a float reading of a clock that has run for
    // minutes is off by microseconds, enough to let a touch exactly 0.15 s early through.
    pressedAt_ = clock().TimeExact();
}

// Ending either touch releases both sides.
void PersonajeController::SoltarDerecha() {
    RightButttonPressed = false;
    LeftButtonPressed = false;
}

void PersonajeController::SoltarIzquierda() {
    RightButttonPressed = false;
    LeftButtonPressed = false;
}

void PersonajeController::IniciarRightDash() {
    if (!CanMove || CarrilActual > 1) return;
    CambiarCarril.Stop();
    CambiarCarril = StartRoutine(MoverPersonaje(Carriles[CarrilActual + 1], 1));
    CarrilActual += 1;
}

void PersonajeController::IniciarLeftDash() {
    if (!CanMove || CarrilActual <= 0) return;
    CambiarCarril.Stop();
    CambiarCarril = StartRoutine(MoverPersonaje(Carriles[CarrilActual - 1], -1));
    CarrilActual -= 1;
}

void PersonajeController::PlaceX(float x) {
    const auto p = object().position();
    object().SetPosition({x, p.y, 0});
}

Routine PersonajeController::MoverPersonaje(float To, int Direction) {
    staying_ = false;  // a stay cut short (a death, a retry) is over
    IsReturning += 1;
    CanMove = false;
    DistX = std::fabs(To - object().position().x);
    PersonajeBlanco();
    co_await WaitSeconds{0.1f};  // the flash: the character holds still

    PersonajeNormalColor();
    CameraAnim->SetBool(Direction == 1 ? "Right" : "Left", true);
    DashParticles->Play();
    if (auto* anim = object().Get<platform::Animator>()) anim->SetBool("Dash", true);
    platform::PlayOwn(*this);

    do {
        const float step = DashSpeed * clock().DeltaTime();
        PlaceX(object().position().x + step * static_cast<float>(Direction));
        TotalDesp += step;
        if (TotalDesp > DistX) PlaceX(To);
        co_await NextFrame{};
    } while (TotalDesp < DistX);

    CameraAnim->SetBool("Right", false);
    CameraAnim->SetBool("Left", false);
    if (auto* anim = object().Get<platform::Animator>()) anim->SetBool("Dash", false);
    PlaceX(To);  // a dash never ends off its lane
    TotalDesp = 0;

    if (IsReturning != 1) {  // the dash back
        CanMove = true;
        IsReturning = 0;
        CoyoteTime();
        StayTime = 0;
        co_return;
    }

    // The stay in the side lane, while the touch is held.
    const bool& held = Direction == 1 ? RightButttonPressed : LeftButtonPressed;
    staying_ = true;
    while (held && StayTime < MaxStay) {
        StayTime += clock().DeltaTime();
        co_await NextFrame{};
    }
    staying_ = false;

    // The dash back replaces this routine.
    CambiarCarril.Stop();
    const int back = CarrilActual - Direction;
    CambiarCarril = StartRoutine(MoverPersonaje(Carriles[back], -Direction));
    CarrilActual = back;
    StayTime = 0;
}

float PersonajeController::StayLeft() const {
    // A stopped routine (death, retry) never reaches the end of its stay: it is over then too.
    if (!staying_ || !CambiarCarril.Running()) return -1;
    return MaxStay > 0 ? std::clamp(1 - StayTime / MaxStay, 0.0f, 1.0f) : 0.0f;
}

void PersonajeController::CoyoteTime() {
    if (clock().TimeExact() - pressedAt_ >= kCoyoteWindow) return;
    if (RightPressed)
        IniciarRightDash();
    else
        IniciarLeftDash();
}

void PersonajeController::PersonajeBlanco() {
    myRenderer->DrawWhite(shaderGUItext);
}

void PersonajeController::PersonajeNormalColor() {
    myRenderer->DrawWhite(shaderSpritesDefault);
}

// --- Contacts, death, retry, ending ---------------------------------------------------------

void PersonajeController::ChangeMapScript(int what) {
    platform::Component* gen = LevelGenerator(MapScript, LvlScript->ActualLevel);
    if (!gen) return;
    if (what == kStopField) {
        SetGeneratorField(*this, *gen, generator::kActualSpeed, Value(0.0f));
    } else if (what == kRestoreSpeed) {
        Value initial;
        if (GetGeneratorField(*this, *gen, generator::kInitialSpeed, initial))
            SetGeneratorField(*this, *gen, generator::kActualSpeed, initial);
    } else if (what == kBeginAgain) {
        CallGenerator(*this, *gen, generator::kBeginAgain);
    }
}

void PersonajeController::SetEndingSpeed(float speed) {
    if (platform::Component* gen = LevelGenerator(MapScript, 4))
        SetGeneratorField(*this, *gen, generator::kActualSpeed, Value(speed));
}

std::string PersonajeController::CheckContent() {
    // The character flashes and vanishes through its own sprite.
    if (!object().Get<platform::Sprite>()) return "needs a Sprite on its own object";
    if (!LvlScript) return "";
    const std::string e = CheckLevelGenerator(MapScript, LvlScript->ActualLevel);
    return e.empty() ? e : "field \"MapScript\": " + e;
}

void PersonajeController::OnContactBegin(platform::Object& other) {
    if (other.tag() != "Obstaculo" && other.tag() != "EndObstacle") return;
    // The death and the ending switch the collider off first; contacts of the same step (a
    // character between two lanes meets both pieces of a row at once) are still delivered and
    // must not start a second sequence over the first.
    if (const auto* own = object().Get<platform::Collider>(); own && !own->enabled()) return;
    // In level 4 a contact once the run has reached the achievement time plays the ending,
    // while this save has not seen it ("Achievement5", which the ending stores first). It does
    // not ask whether "Achievement4" is new: leaving a run past that time by the pause menu
    // stores it, and the ending would then be lost for good.
    if (LvlScript->ActualLevel == 4 && world().prefs().GetInt(progress::AchievementKey(5)) == 0 &&
        LvlScript->AchievementTimeReached()) {
        LvlScript->IsAchievement();  // stores "Achievement4" when this run is the first
        StartRoutine(EndGame());
        MostrandoTitulos = true;
    } else {
        StartRoutine(Morir());
    }
}

void PersonajeController::OnOverlapBegin(platform::Object& other) {
    if (other.tag() == "MobileObstacle") {
        const int level = LvlScript->ActualLevel;
        if (level != 3 && level != 4) return;
        platform::Component* gen = LevelGenerator(MapScript, level);
        platform::Object* whole = other.parent();
        if (gen && whole) {
            const Value arg(whole->handle());
            CallGenerator(*this, *gen, generator::kInitMovObstacle, {&arg, 1});
        }
    } else if (other.tag() == "Invert" || other.tag() == "EndInvert") {
        SetInverted(true);
    }
}

void PersonajeController::OnOverlapEnd(platform::Object& other) {
    if (other.tag() == "Invert" || other.tag() == "EndInvert") SetInverted(false);
}

// Mirrored controls must never feel like a bug: the character's controller shows it (its bool
// "Inverted") for exactly as long as they are mirrored.
void PersonajeController::SetInverted(bool on) {
    Inverted = on;
    if (auto* anim = object().Get<platform::Animator>()) anim->SetBool("Inverted", on);
}

void PersonajeController::SetColliderEnabled(bool on) {
    if (auto* c = object().Get<platform::Collider>()) c->SetEnabled(on);
}

void PersonajeController::BurstControllerEnabled(bool on) {
    if (auto* anim = LvlScript->MapSprite->object().Get<platform::Animator>()) anim->SetEnabled(on);
}

void PersonajeController::ShowGoalText(const char* english, const char* spanish) {
    const bool en = world().prefs().GetInt(progress::kLanguage) == 0;
    if (auto* label = NextLvlAt->object().Get<platform::Label>())
        label->SetText(en ? english : spanish);
    NextLvlAt->SetBool("Aparecer", true);
}

// The character bursts: it vanishes in its death effect, the camera kicks up, and the music,
// the dash, the clock and the background pulse stop.
void PersonajeController::Burst() {
    LevelManager& lvl = *LvlScript;
    myRenderer->SetVisible(false);
    PropulEffect->Stop();
    DeathEffect->Play();
    CameraAnim->SetBool("Up", true);
    if (lvl.LevelMusic) lvl.LevelMusic->Stop();
    platform::PlayOwn(*this, DeathSound);
    CambiarCarril.Stop();
    CanMove = false;
    lvl.Habilitado = false;
    BurstControllerEnabled(false);
    TotalDesp = 0;
}

void PersonajeController::CameraAtRest() {
    CameraAnim->SetBool("Up", false);
    CameraAnim->SetBool("Left", false);
    CameraAnim->SetBool("Right", false);
}

// The death sequence: the burst, then, for a new record, the record with the goal label, the
// unlock banner and the achievement banner one after another, and last the death screen.
Routine PersonajeController::Morir() {
    LevelManager& lvl = *LvlScript;
    dying_ = true;
    MostrandoTitulos = false;
    SetColliderEnabled(false);
    ChangeMapScript(kStopField);
    Burst();
    co_await NextFrame{};
    CameraAtRest();
    co_await WaitSeconds{0.2f};

    if (!lvl.IsNewRecord()) {
        co_await WaitSeconds{0.4f};
        DeathScreen->SetBool("Death", true);
        co_return;
    }
    co_await WaitSeconds{0.5f};

    ShowRecord();
    CheckUnlock();
    NewAchievement = lvl.IsAchievement();
    if (!NewAchievement && !LevelUnlocked) ShowAchievementGoal();
    PorcentajeTxt->SetBool("Aparecer", true);
    co_await WaitSeconds{1.5f};

    HideRecord();
    if (LevelUnlocked && lvl.ActualLevel <= 2) {
        co_await WaitSeconds{0.2f};
        ShowBanner(*LvlUnlockText);
        co_await WaitSeconds{2.0f};
        LevelUnlocked = false;
    }

    LvlUnlockText->SetBool("Aparecer", false);
    if (NewAchievement) {
        co_await WaitSeconds{0.2f};
        ShowBanner(*AchievementsUnlocked);
        co_await WaitSeconds{2.0f};
        AchievementsUnlocked->SetBool("Aparecer", false);
    }
    co_await WaitSeconds{0.4f};
    DeathScreen->SetBool("Death", true);
}

// The record time, read back from the store, and the record banner with its sound.
void PersonajeController::ShowRecord() {
    auto& prefs = world().prefs();
    if (auto* label = PorcentajeTxt->object().Get<platform::Label>())
        label->SetText(std::to_string(prefs.GetInt(LvlScript->SegRecordTxt)) + ":" +
                       std::to_string(prefs.GetInt(LvlScript->MsRecordTxt)));
    platform::PlayOwn(*this, RecordSound);
    RecordTxt->SetBool("Aparecer", true);
}

// Whether this run opened the next level; in levels 1 and 2 a run that did not shows the goal.
void PersonajeController::CheckUnlock() {
    const int level = LvlScript->ActualLevel;
    if (world().prefs().GetInt(progress::LevelKey(level + 1, progress::LevelSuffix::Unlocked)) !=
        0) {
        LevelUnlocked = false;
        return;
    }
    LevelUnlocked = LvlScript->IsLevelUnlocked();
    if (!LevelUnlocked && level <= 2) NextLvlAt->SetBool("Aparecer", true);
}

// A run that earned nothing new points at the level's achievement, while it is still to earn.
void PersonajeController::ShowAchievementGoal() {
    using progress::AchievementKey;
    using progress::LevelKey;
    using progress::LevelSuffix;
    auto& prefs = world().prefs();
    const int level = LvlScript->ActualLevel;
    if (level == 1 && prefs.GetInt(LevelKey(2, LevelSuffix::Unlocked)) == 1 &&
        prefs.GetInt(AchievementKey(1)) == 0) {
        ShowGoalText("Achievement at 35 sec", "Logro en 35 seg");
    } else if (level == 2 && prefs.GetInt(LevelKey(3, LevelSuffix::Unlocked)) == 1 &&
               prefs.GetInt(AchievementKey(2)) == 0) {
        ShowGoalText("Achievement at 35 sec", "Logro en 35 seg");
    } else if ((level == 3 || level == 4) && prefs.GetInt(AchievementKey(level)) == 0) {
        NextLvlAt->SetBool("Aparecer", true);
    }
}

void PersonajeController::HideRecord() {
    RecordTxt->SetBool("Aparecer", false);
    NextLvlAt->SetBool("Aparecer", false);
    PorcentajeTxt->SetBool("Aparecer", false);
}

// The unlock or the achievement banner, with the record sound again.
void PersonajeController::ShowBanner(platform::Animator& banner) {
    platform::PlayOwn(*this);
    banner.SetBool("Aparecer", true);
}

void PersonajeController::Resetear() {
    object().Teleport({Carriles[CarrilDefault], kCharacterY, 0});
    CarrilActual = CarrilDefault;
    if (auto* own = object().Get<platform::AudioPlayer>()) own->SetClip(DashSound);
    myRenderer->SetVisible(true);
    PropulEffect->Play();
    CanMove = true;
    ChangeMapScript(kRestoreSpeed);
    IsReturning = 0;
    ChangeMapScript(kBeginAgain);
    SetColliderEnabled(true);
    LvlScript->ResetTime();
    LvlScript->Habilitado = true;
    PersonajeNormalColor();
    if (LvlScript->LevelMusic) LvlScript->LevelMusic->Play();
    BurstControllerEnabled(true);
    if (auto* anim = LvlScript->MapSprite->object().Get<platform::Animator>())
        anim->SetBool("Burst", false);
    SetInverted(false);
    DeathScreen->SetBool("Death", false);
    dying_ = false;
}

Routine PersonajeController::EndGame() {
    dying_ = true;
    world().prefs().SetInt(progress::AchievementKey(5), 1);
    SetColliderEnabled(false);
    SetEndingSpeed(0);
    PersonajeBlanco();
    Burst();
    co_await NextFrame{};
    CameraAtRest();
    object().Teleport({Carriles[1], kCharacterY, 0});
    co_await WaitSeconds{2.0f};

    // Three flickers of the white silhouette, the last one staying in its own colours. With
    // reduced motion the silhouette fades in over the same steps instead of flashing.
    const bool steady = world().display().reduceMotion;
    myRenderer->SetVisible(true);
    if (steady) StartRoutine(FadeIn(kEndingFlickerSeconds));
    DeathEffect->Play();
    platform::PlayOwn(*this, DeathSound);
    co_await NextFrame{};
    if (!steady) myRenderer->SetVisible(false);
    co_await WaitSeconds{1.0f};

    myRenderer->SetVisible(true);
    DeathEffect->Play();
    platform::PlayOwn(*this, DeathSound);
    co_await NextFrame{};
    if (!steady) myRenderer->SetVisible(false);
    co_await WaitSeconds{0.5f};

    myRenderer->SetVisible(true);
    PersonajeNormalColor();
    DeathEffect->Play();
    platform::PlayOwn(*this, DeathSound);
    co_await WaitSeconds{1.0f};

    PropulEffect->Play();
    if (platform::Component* gen = LevelGenerator(MapScript, 4))
        SetGeneratorField(*this, *gen, generator::kHabilitado, Value(false));
    // The remaining obstacles leave at a speed growing by one unit per second every second.
    VelTitles += clock().DeltaTime();
    SetEndingSpeed(VelTitles);
    co_await NextFrame{};
    while (!AllObjectsOut) {
        VelTitles += clock().DeltaTime();
        SetEndingSpeed(VelTitles);
        co_await NextFrame{};
    }
    SetColliderEnabled(true);
}

Routine PersonajeController::FadeIn(float seconds) {
    for (float t = 0; t < seconds; t += clock().DeltaTime()) {
        myRenderer->SetAlpha(t / seconds);
        co_await NextFrame{};
    }
    myRenderer->SetAlpha(1);
}

}  // namespace game
