// The game's store over FilePrefs: a set is on disk when it returns, except within a burst of
// sets of one key (a slider dragged), which the writer thread puts on disk behind it; nothing
// set is lost by a flush or a normal end.
#include <gtest/gtest.h>

#include <string>

#include "platform/prefs/FilePrefs.h"
#include "platform/prefs/WriteBehindPrefs.h"
#include "prefs/PrefsTestUtil.h"

namespace {

using platform::FilePrefs;
using platform::WriteBehindPrefs;
using prefs_test::Messages;
using prefs_test::TempDir;

// What a fresh launch would read from the file now.
float OnDiskFloat(const TempDir& dir, const char* key) {
    return FilePrefs(dir / "prefs.json", [](const std::string&) {}).GetFloat(key);
}
int OnDiskInt(const TempDir& dir, const char* key) {
    return FilePrefs(dir / "prefs.json", [](const std::string&) {}).GetInt(key);
}

TEST(WriteBehindPrefs, ASetOfAnotherKeyIsOnDiskWhenItReturns) {
    TempDir dir;
    WriteBehindPrefs p(dir / "prefs.json");
    // A run's end writes a record, its sub-second part and an unlock, one after another.
    p.SetInt("Lvl1SegRecord", 31);
    EXPECT_EQ(OnDiskInt(dir, "Lvl1SegRecord"), 31);
    p.SetInt("Lvl1MsRecord", 7);
    EXPECT_EQ(OnDiskInt(dir, "Lvl1MsRecord"), 7);
    p.SetFloat("MusicVolume", 0.5f);
    EXPECT_EQ(OnDiskFloat(dir, "MusicVolume"), 0.5f);
    p.SetInt("Lvl2Unlocked", 1);
    EXPECT_EQ(OnDiskInt(dir, "Lvl2Unlocked"), 1);
    EXPECT_EQ(p.GetInt("Lvl1SegRecord"), 31);
    EXPECT_EQ(p.GetFloat("MusicVolume"), 0.5f);
}

TEST(WriteBehindPrefs, ABurstKeepsItsFirstValueAndEndsOnDiskWithItsLast) {
    TempDir dir;
    {
        WriteBehindPrefs p(dir / "prefs.json");
        p.SetInt("Lvl1SegRecord", 12);
        // A drag: a new volume every step. The first is on disk when it returns.
        p.SetFloat("MusicVolume", 0.001f);
        EXPECT_EQ(OnDiskFloat(dir, "MusicVolume"), 0.001f);
        for (int i = 2; i <= 500; ++i) {
            p.SetFloat("MusicVolume", 0.001f * static_cast<float>(i));
            EXPECT_EQ(p.GetFloat("MusicVolume"), 0.001f * static_cast<float>(i));
        }
        const float onDisk = OnDiskFloat(dir, "MusicVolume");
        EXPECT_GE(onDisk, 0.001f) << "some value of the drag, never an older one";
        EXPECT_TRUE(p.Flush());
        EXPECT_EQ(OnDiskFloat(dir, "MusicVolume"), 0.5f);
        for (int i = 1; i <= 100; ++i) p.SetFloat("SfxVolume", 0.01f * static_cast<float>(i));
    }  // the game's normal end
    EXPECT_EQ(OnDiskFloat(dir, "SfxVolume"), 1.0f);
    EXPECT_EQ(OnDiskInt(dir, "Lvl1SegRecord"), 12);
    // The store keeps FilePrefs' backup of the file before the last write.
    EXPECT_TRUE(prefs_test::Exists(dir / "prefs.json.bak"));
}

TEST(WriteBehindPrefs, ItOpensWhatFilePrefsWroteAndReportsAsFilePrefsDoes) {
    TempDir dir;
    {
        FilePrefs f(dir / "prefs.json");
        f.SetInt("Language", 1);
        f.SetInt("Tutorial", 1);  // the first file becomes the backup
    }
    Messages m;
    {
        WriteBehindPrefs p(dir / "prefs.json", m.Sink());
        EXPECT_EQ(p.GetInt("Language"), 1);
        EXPECT_EQ(p.Entries().size(), 2u);
        EXPECT_TRUE(m.list.empty()) << m.All();
    }
    prefs_test::WriteAll(dir / "prefs.json", "{not json");
    WriteBehindPrefs p(dir / "prefs.json", m.Sink());
    ASSERT_EQ(m.list.size(), 1u);  // told while loading, on this thread
    EXPECT_NE(m.list[0].find("loaded the backup"), std::string::npos) << m.All();
    EXPECT_EQ(p.GetInt("Language"), 1);
}

TEST(WriteBehindPrefs, AFailedWriteIsTriedAgainByFlush) {
    TempDir dir;
    const std::string sub = dir / "not-yet";
    Messages m;
    std::mutex lock;  // reports of writes come from the writer thread
    auto sink = [&](const std::string& s) {
        std::lock_guard g(lock);
        m.list.push_back(s);
    };
    WriteBehindPrefs p(sub + "/prefs.json", sink);
    p.SetInt("Achievement1", 1);
    EXPECT_EQ(p.GetInt("Achievement1"), 1) << "kept for this run";
    EXPECT_FALSE(p.Flush());
    std::filesystem::create_directory(sub);
    EXPECT_TRUE(p.Flush());
    EXPECT_EQ(FilePrefs(sub + "/prefs.json").GetInt("Achievement1"), 1);
    std::lock_guard g(lock);
    EXPECT_FALSE(m.list.empty());
}

}  // namespace
