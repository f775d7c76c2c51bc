#pragma once
// Everything the game remembers between launches, by preference key. Every component that
// touches the store takes its keys from here.
#include <string>
#include <string_view>

namespace game::progress {

inline constexpr std::string_view kLanguage = "Language";  // 0 English, otherwise Spanish
inline constexpr std::string_view kFirstTimePlaying = "FirstTimePlaying";
inline constexpr std::string_view kTutorial = "Tutorial";
inline constexpr std::string_view kMusicVolume = "MusicVolume";  // float
inline constexpr std::string_view kSfxVolume = "SfxVolume";      // float

enum class LevelSuffix { Unlocked, SegRecord, MsRecord };

// "Lvl" + level + suffix, e.g. LevelKey(3, SegRecord) is "Lvl3SegRecord".
std::string LevelKey(int level, LevelSuffix suffix);
// "Achievement" + number, e.g. "Achievement4".
std::string AchievementKey(int number);

}  // namespace game::progress
