/*
 * Builds the preference keys that carry a number; the number goes in undecorated and unchecked,
 * and a changed spelling would miss values already stored.
 */
#include "level/progress.h"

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

}  // namespace game::progress
