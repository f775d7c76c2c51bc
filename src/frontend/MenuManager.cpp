#include "frontend/MenuManager.h"

#include <string>

#include "level/progress.h"
#include "platform/core/Describe.h"
#include "platform/core/World.h"
#include "platform/render/EnumSlot.h"
#include "platform/render/Particles.h"

namespace game {

using platform::Color;
using platform::Vec3;
using progress::LevelSuffix;

namespace {

constexpr float kPersonajeY = 1.22f;
// How much of a lane's blue goes while the character stands on it: the lane turns from pink
// towards red, so the chosen lane stands out in either base colour.
constexpr float kHighlightBlue = 0.392f;
constexpr Color kArrowPressed{0.47f, 0.47f, 0.47f, 1};
// An arrow with no lane beyond it, at either end of the carousel, fades to show it.
constexpr float kArrowAtEndAlpha = 0.3f;
constexpr int kFirstTravelLane = 1;  // between these two lanes the camera walks along
constexpr int kLastTravelLane = 6;
constexpr int kLastLane = 7;

constexpr Vec3 kFreshCameraPosition{7.16f, -0.08f, -60};

}  // namespace

int MenuManager::CarrilMenu = 0;
Vec3 MenuManager::CameraMenuPosition = kFreshCameraPosition;
bool MenuManager::CameraChildMenu = false;

void MenuManager::ResetClassState() {
    CarrilMenu = 0;
    CameraMenuPosition = kFreshCameraPosition;
    CameraChildMenu = false;
}

void MenuManager::Describe(platform::Fields& f) {
    f.state("myRenderer", myRenderer).state("CarrilSprite", CarrilSprite);
    f.state("shaderGUItext", shaderGUItext).state("shaderSpritesDefault", shaderSpritesDefault);
    f.ref("OkSound", OkSound).ref("ErrorSound", ErrorSound).ref("ButtonTxt", ButtonTxt).required();
    // A record per level (its time is the label on its first child), and a condition (a label)
    // and a lock for each of levels 2 to 4.
    f.ref("Records", Records).count(4).required().childCarries<platform::Label>(0);
    f.ref("Conditions", Conditions).count(3).required().carries<platform::Label>();
    f.state("CarrilMenu", CarrilMenu).range(0, kLastLane);
    f.state("CameraMenuPosition", CameraMenuPosition).state("CameraChildMenu", CameraChildMenu);
    f.ref("ScreenTransition", ScreenTransition).required();
    f.ref("ButtonRight", ButtonRight).required().ref("ButtonLeft", ButtonLeft).required();
    // The character flashes white through its sprite; each lane is a sprite the walk lights.
    f.ref("Personaje", Personaje).required().carries<platform::Sprite>();
    f.ref("CameraPivot", CameraPivot).required();
    f.ref("Mapa", Mapa).required().childrenCarry<platform::Sprite>(kLastLane + 1);
    // A name plate is a label and its shadow, its first two children.
    f.ref("Candando", Candando).count(3).required();
    f.ref("LevelsName", LevelsName).required().childrenCarry<platform::Label>(2);
    f.value("Carriles", Carriles).count(kLastLane + 1).value("Speed", Speed).range(0.01, 1000);
    f.state("CarrilActual", CarrilActual).range(0, kLastLane);
    f.state("Moving", Moving).state("Right", Right);
    f.state("CameraChild", CameraChild).state("Color1", Color1).state("Color2", Color2);
    f.state("Saliendo", Saliendo).state("Caminata", Caminata);
    f.op("LeftButtonPressed", &MenuManager::LeftButtonPressed);
    f.op("RightButtonPressed", &MenuManager::RightButtonPressed);
    f.op("ButtonNormalColor", &MenuManager::ButtonNormalColor);
    f.op("PlayButton", &MenuManager::PlayButton);
}

void MenuManager::Start() {
    clock().SetTimeScale(1);
    SetLanguage();
    SetRecord();
    const float sfx = progress::Volume(world().prefs(), progress::kSfxVolume);
    if (auto* own = object().Get<platform::AudioPlayer>()) own->SetVolume(sfx);
    if (auto* steps = Personaje->Get<platform::AudioPlayer>()) steps->SetVolume(sfx);
    CarrilActual = CarrilMenu;
    Personaje->SetPosition({Carriles[CarrilMenu], kPersonajeY, 0});
    // The pivot is placed, not parented: the first walk decides whether it travels.
    CameraPivot->SetPosition(CameraMenuPosition);
    CameraChild = CameraChildMenu;
    LevelUnlockeds();
    DimArrowsAtEnds();
    myRenderer = Personaje->GetRef<platform::Sprite>();
    shaderGUItext = platform::FindDrawMode("silhouette");
    shaderSpritesDefault = platform::FindDrawMode("normal");
}

void MenuManager::SetLanguage() {
    const bool en = world().prefs().GetInt(progress::kLanguage) == 0;
    for (std::size_t i = 0; i < LevelsName.size(); ++i) {
        const std::string name = (en ? "Level\r\n" : "Nivel\r\n") + std::to_string(i + 1);
        for (int c = 0; c < 2; ++c) LevelsName[i]->child(c)->Get<platform::Label>()->SetText(name);
    }
    auto note = [&](int i, const char* english, const char* spanish) {
        Conditions[i]->Get<platform::Label>()->SetText(en ? english : spanish);
    };
    note(0, "Reach 30\r\nseconds in\r\nlevel 1\r\nto unlock",
         "Llega a 30\r\nsegundos en\r\nel nivel 1 para\r\ndesbloquear");
    note(1, "Reach 25\r\nseconds in\r\nlevel 2\r\nto unlock",
         "Llega a 25\r\nsegundos en\r\nel nivel 2 para\r\ndesbloquear");
    note(2, "Complete the\r\nfirst three\r\nachievements\r\nto unlock",
         "Completa los\r\nprimeros 3\r\nlogros para\r\ndesbloquear");
    ButtonTxt->SetText(en ? "Select" : "Seleccionar");
    for (auto& record : Records) {
        record->SetText(en ? "Your record" : "Tu record");
        record->object().SetActive(false);
    }
}

void MenuManager::SetRecord() {
    const platform::PrefStore& prefs = world().prefs();
    for (int n = 1; n <= static_cast<int>(Records.size()); ++n) {
        if (prefs.GetInt(progress::LevelKey(n, LevelSuffix::Unlocked)) != 1) continue;
        platform::Object& label = Records[n - 1]->object();
        label.SetActive(true);
        const int seg = prefs.GetInt(progress::LevelKey(n, LevelSuffix::SegRecord));
        const int ms = prefs.GetInt(progress::LevelKey(n, LevelSuffix::MsRecord));
        // The sub-second count is shown as stored, without padding (12 s and 0 read 12:0).
        label.child(0)->Get<platform::Label>()->SetText(
            seg != 0 ? std::to_string(seg) + ":" + std::to_string(ms) : "00:00");
    }
}

void MenuManager::LevelUnlockeds() {
    platform::PrefStore& prefs = world().prefs();
    const std::string lvl4 = progress::LevelKey(4, LevelSuffix::Unlocked);
    if (prefs.GetInt(lvl4) == 0 && prefs.GetInt(progress::AchievementKey(1)) == 1 &&
        prefs.GetInt(progress::AchievementKey(2)) == 1 &&
        prefs.GetInt(progress::AchievementKey(3)) == 1)
        prefs.SetInt(lvl4, 1);
    for (int n = 2; n <= 4; ++n)
        if (prefs.GetInt(progress::LevelKey(n, LevelSuffix::Unlocked)) == 1)
            Candando[n - 2]->SetActive(false);
}

void MenuManager::DesactivarCondiciones() {
    for (auto& note : Conditions) {
        note->Get<platform::Label>()->SetEnabled(false);
        SetNotePop(*note, false);
    }
}

// A note the scene gives an animator pops in as it shows, like the game's other banners; it
// still vanishes at once when hidden, since its label goes off.
void MenuManager::SetNotePop(platform::Object& note, bool shown) {
    if (auto* pop = note.Get<platform::Animator>()) pop->SetBool("Aparecer", shown);
}

void MenuManager::LeftButtonPressed() {
    Right = false;
    if (CarrilActual <= 0 || Saliendo) return;
    Caminar(false, ButtonLeft);
}

void MenuManager::RightButtonPressed() {
    Right = true;
    if (CarrilActual > kLastLane - 1 || Saliendo) return;
    Caminar(true, ButtonRight);
}

// A press during a walk starts nothing: the walk keeps the direction it started with.
void MenuManager::Caminar(bool right, platform::Ref<platform::Image>& arrow) {
    if (!Moving) {
        Caminata = StartRoutine(MoverPersonaje(right));
        arrow->SetColor(kArrowPressed);
        DesactivarCondiciones();
    }
    Moving = true;
}

void MenuManager::ButtonNormalColor() {
    ButtonRight->SetColor(Color::White());
    ButtonLeft->SetColor(Color::White());
    DimArrowsAtEnds();
}

void MenuManager::DimArrowsAtEnds() {
    auto fade = [](platform::Image& arrow, bool atEnd) {
        Color c = arrow.color;
        c.a = atEnd ? kArrowAtEndAlpha : 1;
        arrow.SetColor(c);
    };
    fade(*ButtonLeft, CarrilActual <= 0);
    fade(*ButtonRight, CarrilActual >= kLastLane);
}

platform::Routine MenuManager::MoverPersonaje(bool right) {
    VerificarPadreCamara(right);
    if (CameraChild) CameraPivot->SetParent(Personaje.get());
    PersonajeBlanco();
    co_await platform::WaitSeconds{0.1f};

    if (auto* child = Personaje->child(0))
        if (auto* dust = child->Get<platform::Particles>()) dust->Play();
    if (auto* steps = Personaje->Get<platform::AudioPlayer>()) steps->Play();
    SetCameraWalk(right, !right);
    Avanzar(right);
    co_await platform::NextFrame{};

    const int target = CarrilActual + (right ? 1 : -1);
    auto short_of_target = [&] {
        const float x = Personaje->position().x;
        return right ? x < Carriles[target] : x > Carriles[target];
    };
    while (short_of_target()) {
        Avanzar(right);
        co_await platform::NextFrame{};
    }
    Llegar(right);
}

void MenuManager::Avanzar(bool right) {
    const float step = Speed * clock().DeltaTime();
    Personaje->Translate({right ? step : -step, 0, 0});
}

// Between lanes 1 and 6 the camera walks along, so the carousel scrolls; at either end it
// stays behind, so the first and last pair of lanes are seen without scrolling.
void MenuManager::VerificarPadreCamara(bool right) {
    const bool entering =
        (CarrilActual == kFirstTravelLane && right) || (CarrilActual == kLastTravelLane && !right);
    const bool leaving =
        (CarrilActual == kFirstTravelLane && !right) || (CarrilActual == kLastTravelLane && right);
    if (entering) {
        CameraPivot->SetParent(Personaje.get());
        CameraChild = true;
    } else if (leaving) {
        SoltarCamara();
        CameraChild = false;
    }
}

void MenuManager::SoltarCamara() {
    CameraPivot->SetParent(nullptr);
    CameraPivot->SetLocalScale({1, 1, 1});
}

void MenuManager::PersonajeBlanco() {
    myRenderer->DrawWhite(shaderGUItext);
}

void MenuManager::PersonajeNormalColor() {
    myRenderer->DrawWhite(shaderSpritesDefault);
}

void MenuManager::SetCameraWalk(bool right, bool left) {
    platform::Object* camera = world().MainCamera();
    if (auto* anim = camera ? camera->Get<platform::Animator>() : nullptr) {
        anim->SetBool("Right", right);
        anim->SetBool("Left", left);
    }
}

void MenuManager::Llegar(bool right) {
    CarrilActual += right ? 1 : -1;
    DimArrowsAtEnds();
    Personaje->SetPosition({Carriles[CarrilActual], kPersonajeY, 0});
    PersonajeNormalColor();
    Moving = false;
    SetCameraWalk(false, false);
    SoltarCamara();

    CarrilSprite = Mapa->child(CarrilActual)->GetRef<platform::Sprite>();
    const Color c = CarrilSprite->color;
    CarrilSprite->SetColor({c.r, c.g, c.b - kHighlightBlue, 1});
    // The lane left behind gets its base colour back: even lanes Color1, odd lanes Color2.
    const int left = CarrilActual + (right ? -1 : 1);
    Mapa->child(left)->Get<platform::Sprite>()->SetColor(left % 2 == 0 ? Color1 : Color2);
}

void MenuManager::PlayButton() {
    const int lane = CarrilActual;
    if (lane < 1 || lane > 3) {
        Transicionar();
        return;
    }
    if (world().prefs().GetInt(progress::LevelKey(lane + 1, LevelSuffix::Unlocked)) == 1) {
        Transicionar();
    } else {
        Conditions[lane - 1]->Get<platform::Label>()->SetEnabled(true);
        SetNotePop(*Conditions[lane - 1], true);
        ErrorSoundPlay();
    }
}

void MenuManager::Transicionar() {
    Saliendo = true;
    // Chosen during a walk: the choice is the lane the walk started from, so the character
    // goes back there and stays, and lane, camera and the scene opened agree.
    if (Moving) VolverAlCarril();
    CarrilMenu = CarrilActual;
    CameraMenuPosition = CameraPivot->position();
    CameraChildMenu = CameraChild;
    platform::PlayOwn(*this, OkSound);
    ScreenTransition->SetBool("Transition", true);
}

void MenuManager::VolverAlCarril() {
    Caminata.Stop();
    // A travelling camera comes back with the character, to where it stood on this lane.
    Personaje->SetPosition({Carriles[CarrilActual], kPersonajeY, 0});
    PersonajeNormalColor();
    Moving = false;
    SetCameraWalk(false, false);
    SoltarCamara();
}

void MenuManager::ErrorSoundPlay() {
    platform::PlayOwn(*this, ErrorSound);
}

}  // namespace game
