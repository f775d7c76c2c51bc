#include "frontend/LogrosManager.h"

#include <array>

#include "level/progress.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/core/Describe.h"
#include "platform/core/World.h"

namespace game {

namespace {

struct Logro {
    const char* nameEnglish;
    const char* nameSpanish;
    const char* conditionEnglish;
    const char* conditionSpanish;
};

// Each condition quotes the time that the level's own goal label asks for.
constexpr std::array<Logro, 5> kLogros = {{
    {"-The crazed", "-El loco", "reach 35 seconds in level 1", "Llega a 35 segundos en el nivel 1"},
    {"-The best", "-El mejor", "reach 35 seconds in level 2", "Llega a 35 segundos en el nivel 2"},
    {"-From another planet", "-De otro planeta", "reach 30 seconds in level 3",
     "Llega a 30 segundos en el nivel 3"},
    {"-probably impossible", "-Probablemente imposible", "reach 25 seconds in level 4",
     "Llega a 25 segundos en el nivel 4"},
    {"-The perfectionist", "-El perfeccionista", "Complete all achievements",
     "Completa todos los logros"},
}};

// The Spanish texts run to other widths than the English layout was made for.
constexpr platform::Vec3 kSpanishLock4{11.5f, -3.44f, 0};
constexpr platform::Vec3 kSpanishTitle{15, 231, 0};
constexpr platform::Vec3 kSpanishTitleCopy{13.69f, 233.5f, 0};

}  // namespace

void LogrosManager::Describe(platform::Fields& f) {
    // A lock per achievement; the title, its copy, then a name and a condition per achievement.
    f.ref("Candados", Candados).count(kLogros.size()).required();
    f.ref("Transition", Transition).required();
    f.ref("Texts", Texts).count(2 + 2 * kLogros.size()).required();
    f.op("Exit", &LogrosManager::Exit);
}

void LogrosManager::Start() {
    SetLanguage();
    if (auto* own = object().Get<platform::AudioPlayer>())
        own->SetVolume(progress::Volume(world().prefs(), progress::kSfxVolume));
    const platform::PrefStore& prefs = world().prefs();
    for (std::size_t i = 0; i < Candados.size(); ++i) {
        // Only a flag of exactly 1 is an earned achievement.
        if (prefs.GetInt(progress::AchievementKey(static_cast<int>(i) + 1)) != 1) continue;
        if (platform::Object* lock = Candados[i].get()) world().Destroy(*lock);
    }
}

void LogrosManager::SetLanguage() {
    const bool en = world().prefs().GetInt(progress::kLanguage) == 0;
    for (int i : {0, 1}) Texts[i]->SetText(en ? "Achievements" : "Logros");
    for (std::size_t k = 0; k < kLogros.size(); ++k) {
        const Logro& l = kLogros[k];
        Texts[2 * k + 2]->SetText(en ? l.nameEnglish : l.nameSpanish);
        Texts[2 * k + 3]->SetText(en ? l.conditionEnglish : l.conditionSpanish);
    }
    if (en) return;  // the scene is laid out for English
    Candados[3]->SetPosition(kSpanishLock4);
    Texts[0]->object().SetLocalPosition(kSpanishTitle);
    Texts[1]->object().SetLocalPosition(kSpanishTitleCopy);
}

void LogrosManager::Exit() {
    Transition->SetBool("Transition", true);
    platform::PlayOwn(*this);
}

}  // namespace game
