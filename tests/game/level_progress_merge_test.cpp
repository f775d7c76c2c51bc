// The save's own rules for two copies of the game on one save: which keys merge how, and an
// older copy's save keeping the other copy's progress; and volumes read within 0..1.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "level/progress.h"
#include "platform/prefs/FilePrefs.h"
#include "platform/prefs/MemoryPrefs.h"
#include "prefs/PrefsTestUtil.h"

namespace {

using game::progress::Keep;
using game::progress::LevelKey;
using game::progress::LevelSuffix;

struct KeyRule {
    std::string key;
    Keep keep;
    std::vector<std::string> family;
};

const KeyRule kMergedKeys[] = {
    {"Language", Keep::Latest, {"Language"}},
    {"MusicVolume", Keep::Latest, {"MusicVolume"}},
    {"SfxVolume", Keep::Latest, {"SfxVolume"}},
    {"FirstTimePlaying", Keep::Larger, {"FirstTimePlaying"}},
    {"Tutorial", Keep::Larger, {"Tutorial"}},
    {LevelKey(1, LevelSuffix::Unlocked), Keep::Larger, {"Lvl1Unlocked"}},
    {LevelKey(5, LevelSuffix::Unlocked), Keep::Larger, {"Lvl5Unlocked"}},
    {game::progress::AchievementKey(5), Keep::Larger, {"Achievement5"}},
    {LevelKey(3, LevelSuffix::SegRecord), Keep::LargerPair, {"Lvl3SegRecord", "Lvl3MsRecord"}},
    {LevelKey(3, LevelSuffix::MsRecord), Keep::LargerPair, {"Lvl3SegRecord", "Lvl3MsRecord"}},
    {"SomethingElse", Keep::Latest, {"SomethingElse"}},
};

TEST(ProgressMerge, EverySaveKeyHasItsRule) {
    const auto rules = game::progress::SaveRules();
    for (const KeyRule& k : kMergedKeys) {
        const auto f = rules.FamilyOf(k.key);
        EXPECT_EQ(f.keep, k.keep) << k.key;
        EXPECT_EQ(f.keys, k.family) << k.key;
    }
}

// Copy A sets a level-1 record and confirms the tutorial; copy B, opened before that, then moves
// a slider. Both stay, and B takes A's progress into its memory.
TEST(ProgressMerge, AnOlderCopyMovingASliderKeepsTheOthersRecordAndFlags) {
    prefs_test::TempDir dir;
    const std::string path = dir / "prefs.json";
    const auto open = [&] {
        return platform::FilePrefs(path, {}, {}, game::progress::SaveRules());
    };
    platform::FilePrefs a = open();
    a.SetInt("Language", 1);
    a.SetFloat("MusicVolume", 1.0f);
    platform::FilePrefs b = open();
    a.SetInt("Lvl1SegRecord", 14);
    a.SetInt("Lvl1MsRecord", 30);
    a.SetInt("Tutorial", 1);
    b.SetFloat("MusicVolume", 0.4f);
    EXPECT_EQ(b.GetInt("Lvl1SegRecord"), 14);
    EXPECT_EQ(b.GetInt("Tutorial"), 1);
    platform::FilePrefs saved = open();
    EXPECT_EQ(saved.GetInt("Lvl1SegRecord"), 14);
    EXPECT_EQ(saved.GetInt("Lvl1MsRecord"), 30);
    EXPECT_EQ(saved.GetInt("Tutorial"), 1);
    EXPECT_EQ(saved.GetInt("Language"), 1);
    EXPECT_EQ(saved.GetFloat("MusicVolume"), 0.4f);
}

// A volume is read as 0 to 1 whatever the store holds.
TEST(ProgressVolume, IsReadWithinZeroToOne) {
    const std::pair<float, float> cases[] = {{5.0f, 1.0f},  {-1.0f, 0.0f},        {0.5f, 0.5f},
                                             {1.0f, 1.0f},  {0.0f, 0.0f},         {-0.0f, 0.0f},
                                             {1e30f, 1.0f}, {std::nanf(""), 0.0f}};
    platform::MemoryPrefs prefs;
    EXPECT_EQ(game::progress::Volume(prefs, "MusicVolume"), 0.0f) << "missing";
    for (const auto& [stored, read] : cases) {
        prefs.SetFloat("SfxVolume", stored);
        EXPECT_EQ(game::progress::Volume(prefs, "SfxVolume"), read) << stored;
    }
}

}  // namespace
