#include "frontend/SettingsManager.h"

#include "level/progress.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/core/Describe.h"
#include "platform/core/World.h"

namespace game {

using platform::Color;

namespace {

// The language in force is the grey button; the other invites a press.
constexpr Color kInForce{0.53f, 0.53f, 0.53f, 1};
// A switch that is on.
constexpr Color kSwitchedOn{0.0f, 0.9f, 1.0f, 1};

}  // namespace

void SettingsManager::Describe(platform::Fields& f) {
    // The title, its copy, the music label and the effects label.
    f.ref("Textos", Textos).count(4).required();
    f.ref("MusicBar", MusicBar).required().ref("SfxBar", SfxBar).required();
    f.ref("Transition", Transition).required();
    f.ref("Tick", Tick).required().ref("TickMusic", TickMusic).required();
    f.ref("ButtonEnglish", ButtonEnglish).required().ref("ButtonSpanish", ButtonSpanish).required();
    f.ref("ButtonReduceMotion", ButtonReduceMotion).required();
    f.ref("ReduceMotionTxt", ReduceMotionTxt).required();
    f.ref("ExitSound", ExitSound).ref("ButtonSound", ButtonSound);
    f.op("SetMusicVolume", &SettingsManager::SetMusicVolume);
    f.op("SetSfxVolume", &SettingsManager::SetSfxVolume);
    f.op("SpanishButton", &SettingsManager::SpanishButton);
    f.op("EnglishButton", &SettingsManager::EnglishButton);
    f.op("ExitButton", &SettingsManager::ExitButton);
    f.op("ReduceMotionButton", &SettingsManager::ReduceMotionButton);
}

void SettingsManager::Start() {
    SetLanguage();
    const platform::PrefStore& prefs = world().prefs();
    const float music = progress::Volume(prefs, progress::kMusicVolume);
    const float sfx = progress::Volume(prefs, progress::kSfxVolume);
    // Showing the stored values is not a change: no sample plays and nothing is written.
    MusicBar->SetValueWithoutNotify(music);
    SfxBar->SetValueWithoutNotify(sfx);
    TickMusic->SetVolume(music);
    Tick->SetVolume(sfx);
    if (auto* own = object().Get<platform::AudioPlayer>()) own->SetVolume(sfx);
}

void SettingsManager::SetLanguage() {
    const bool en = world().prefs().GetInt(progress::kLanguage) == 0;
    for (int i : {0, 1}) Textos[i]->SetText(en ? "Settings" : "Configuracion");
    Textos[2]->SetText(en ? "Music" : "Musica");
    Textos[3]->SetText(en ? "Sfx" : "Efectos");
    ButtonEnglish->SetColor(en ? kInForce : Color::White());
    ButtonSpanish->SetColor(en ? Color::White() : kInForce);
    ShowReduceMotion();
}

// The words say whether it is on; the colour only repeats it.
void SettingsManager::ShowReduceMotion() {
    const bool en = world().prefs().GetInt(progress::kLanguage) == 0;
    const bool on = progress::ReduceMotion(world().prefs());
    if (en)
        ReduceMotionTxt->SetText(on ? "Reduce motion: On" : "Reduce motion: Off");
    else
        ReduceMotionTxt->SetText(on ? "Reducir movimiento: Sí" : "Reducir movimiento: No");
    ButtonReduceMotion->SetColor(on ? kSwitchedOn : Color::White());
}

// Takes effect at once, on this screen's own drawing too.
void SettingsManager::ReduceMotionButton() {
    const bool on = !progress::ReduceMotion(world().prefs());
    world().prefs().SetInt(progress::kReduceMotion, on ? 1 : 0);
    world().display().reduceMotion = on;
    ShowReduceMotion();
    platform::PlayOwn(*this, ButtonSound);
}

void SettingsManager::SetMusicVolume() {
    platform::PrefStore& prefs = world().prefs();
    prefs.SetFloat(progress::kMusicVolume, MusicBar->value);
    TickMusic->SetVolume(progress::Volume(prefs, progress::kMusicVolume));
    TickMusic->Play();
}

void SettingsManager::SetSfxVolume() {
    platform::PrefStore& prefs = world().prefs();
    prefs.SetFloat(progress::kSfxVolume, SfxBar->value);
    const float sfx = progress::Volume(prefs, progress::kSfxVolume);
    if (auto* own = object().Get<platform::AudioPlayer>()) own->SetVolume(sfx);
    Tick->SetVolume(sfx);
    Tick->Play();
}

void SettingsManager::SpanishButton() {
    ChooseLanguage(1);
}

void SettingsManager::EnglishButton() {
    ChooseLanguage(0);
}

// Pressing the language already in force stores it again and changes nothing on screen but
// the sound.
void SettingsManager::ChooseLanguage(int language) {
    world().prefs().SetInt(progress::kLanguage, language);
    SetLanguage();
    platform::PlayOwn(*this, ButtonSound);
}

void SettingsManager::ExitButton() {
    platform::PlayOwn(*this, ExitSound);
    Transition->SetBool("Transition", true);
}

}  // namespace game
