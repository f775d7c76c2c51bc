#pragma once
// Everything the game remembers between launches, by preference key. Every component that
// touches the store takes its keys from here.
#include <string>
#include <string_view>

#include "platform/prefs/PrefStore.h"
#include "platform/prefs/PrefsMerge.h"

namespace game::progress {

inline constexpr std::string_view kLanguage = "Language";  // 0 English, otherwise Spanish
inline constexpr std::string_view kFirstTimePlaying = "FirstTimePlaying";
inline constexpr std::string_view kTutorial = "Tutorial";
inline constexpr std::string_view kMusicVolume = "MusicVolume";  // float
inline constexpr std::string_view kSfxVolume = "SfxVolume";      // float
// 1: the player asked for less motion (no shake or pulse, fades for blinks); only drawing
// changes, never a time of play.
inline constexpr std::string_view kReduceMotion = "ReduceMotion";
// 1 once the banner explaining level 3's sliding blocks, or level 4's inverter bands, was shown.
inline constexpr std::string_view kHintSliding = "HintSliding";
inline constexpr std::string_view kHintInverters = "HintInverters";

enum class LevelSuffix { Unlocked, SegRecord, MsRecord };

// "Lvl" + level + suffix, e.g. LevelKey(3, SegRecord) is "Lvl3SegRecord".
std::string LevelKey(int level, LevelSuffix suffix);
// "Achievement" + number, e.g. "Achievement4".
std::string AchievementKey(int number);

// A stored volume (kMusicVolume, kSfxVolume) as the game uses it: 0 to 1 whatever the store
// holds (a save edited by hand, or written by another build).
float Volume(const platform::PrefStore& prefs, std::string_view key);

// What the player is told, once, where progress cannot be saved (a browser with its storage
// switched off or full), in the language: 0 English, otherwise Spanish.
std::string_view CannotSaveNote(int language);

// How a save combines with another copy of the game's save to the same place (a second window,
// a second browser tab): flags only go 0 -> 1, records only grow (the larger pair of a level's
// seconds and sub-second count, compared as a pair), the settings take the latest write. One line
// per key or family of keys ('#' is a level or achievement number); a key without a line takes
// the latest write.
using platform::prefs_merge::Keep;
inline constexpr platform::prefs_merge::Rule kSaveRules[] = {
    {kLanguage, Keep::Latest},
    {kMusicVolume, Keep::Latest},
    {kSfxVolume, Keep::Latest},
    {kReduceMotion, Keep::Latest},
    {kFirstTimePlaying, Keep::Larger},
    {kTutorial, Keep::Larger},
    {kHintSliding, Keep::Larger},
    {kHintInverters, Keep::Larger},
    {"Lvl#Unlocked", Keep::Larger},
    {"Achievement#", Keep::Larger},
    {"Lvl#SegRecord", Keep::LargerPair, "Lvl#MsRecord"},
};

inline platform::prefs_merge::Policy SaveRules() {
    return platform::prefs_merge::Policy(kSaveRules);
}

// Whether the store asks for reduced motion.
bool ReduceMotion(const platform::PrefStore& prefs);

}  // namespace game::progress
