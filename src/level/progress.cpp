/*
 * Builds the per-level and per-achievement preference keys and turns stored settings into values
 * the game can use directly.
 */
#include "level/progress.h"

#include <cmath>

namespace game::progress {

std::string LevelKey(int level, LevelSuffix suffix) {
    const char* tail = suffix == LevelSuffix::Unlocked    ? "Unlocked"
                       : suffix == LevelSuffix::SegRecord ? "SegRecord"
                                                          : "MsRecord";
    return "Lvl" + std::to_string(level) + tail;
}

std::string AchievementKey(int number) {
    return "Achievement" + std::to_string(number);
}

float Volume(const platform::PrefStore& prefs, std::string_view key) {
    const float v = prefs.GetFloat(key);
    // Negated because every comparison with NaN is false: `v <= 0` would let it through to fmin,
    // which would return 1, full volume.
    if (!(v > 0.0f)) return 0.0f;  // a NaN too
    return std::fmin(v, 1.0f);
}

bool ReduceMotion(const platform::PrefStore& prefs) {
    return prefs.GetInt(kReduceMotion) != 0;
}

std::string_view CannotSaveNote(int language) {
    return language == 0 ? "Progress cannot be saved in this browser."
                         : "El progreso no se puede guardar en este navegador.";
}

}  // namespace game::progress
