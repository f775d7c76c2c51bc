// The browser's preference store over a key-value storage: every set stored at once with the
// last good text as backup, a damaged text kept aside and the backup loaded, a full storage
// keeping values for the session, and nothing ever written over a text it could not read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/web/StoragePrefs.h"

namespace {

using platform::MemoryStorage;
using platform::StoragePrefs;

// The backup and the copies kept aside live under this key plus a suffix: ".bak", ".corrupt-1",
// ".corrupt-2". One test below spells out "lanedash.prefs.corrupt-1" in full, so a new key has to
// be changed there too.
constexpr const char* kKey = "lanedash.prefs";
const std::string kGood =
    R"({"version": 1, "ints": {"Language": 1, "Lvl1SegRecord": 12}, "floats": {}})";
// Shares no entry with kGood, so reading Lvl2Unlocked as 1 or SfxVolume as 0.5 proves that the
// backup was the text loaded.
const std::string kBackup =
    R"({"version": 1, "ints": {"Lvl2Unlocked": 1}, "floats": {"SfxVolume": 0.5}})";

// One browser storage and the messages told about it. Calling Open() again on the same fixture
// acts as a page reload. The callback holds a pointer to the fixture, so the fixture must outlive
// its stores and stay where it is.
struct Fixture {
    MemoryStorage storage;
    std::vector<std::string> told;
    StoragePrefs Open() {
        return StoragePrefs(storage, kKey, [this](const std::string& m) { told.push_back(m); });
    }
};

TEST(StoragePrefs, EverySetIsStoredAtOnceWithTheLastGoodTextAsBackup) {
    Fixture f;
    {
        StoragePrefs p = f.Open();
        p.SetInt("Language", 1);
        EXPECT_TRUE(p.Saved());
        // A copy, because the next set replaces the text under kKey and this one must then turn up
        // under ".bak".
        const std::string first = f.storage.texts.at(kKey);
        p.SetFloat("MusicVolume", 0.25f);
        EXPECT_EQ(f.storage.texts.at(std::string(kKey) + ".bak"), first);
    }
    StoragePrefs again = f.Open();  // a reload
    EXPECT_EQ(again.GetInt("Language"), 1);
    EXPECT_EQ(again.GetFloat("MusicVolume"), 0.25f);
    EXPECT_EQ(again.GetFloat("Language"), 0.0f);  // the other type reads as 0
    EXPECT_TRUE(f.told.empty());
}

TEST(StoragePrefs, SettingTheStoredValueWritesNothing) {
    Fixture f;
    f.storage.texts[kKey] = kGood;
    StoragePrefs p = f.Open();
    f.storage.full = true;  // any write would now be refused, and told
    p.SetInt("Language", 1);
    // With the storage full, an attempted write would make Saved() false and add a message, so
    // these two checks show that none was tried.
    EXPECT_TRUE(p.Saved());
    EXPECT_TRUE(f.told.empty());
    EXPECT_EQ(f.storage.texts.at(kKey), kGood);
}

TEST(StoragePrefs, DamagedTextsAreKeptAsideAndTheBackupLoaded) {
    // Each case starts from one unreadable main text. expectLvl2 is 1 where kBackup can be loaded
    // and 0 where nothing is left to load, since a missing entry reads as 0.
    struct Case {
        const char* name;
        std::string main;
        bool withBackup;
        int expectLvl2;
        std::vector<std::string> aside;  // texts kept under .corrupt-1, -2
    };
    // 1,048,577 characters, one more than 1 MiB.
    const std::string big(1024 * 1024 + 1, ' ');
    const std::vector<Case> cases = {
        {"bad JSON", "{\"version\": 1, \"ints\": {", true, 1, {"{\"version\": 1, \"ints\": {"}},
        {"wrong type",
         R"({"version": 1, "ints": {"A": "x"}, "floats": {}})",
         true,
         1,
         {R"({"version": 1, "ints": {"A": "x"}, "floats": {}})"}},
        {"too large", big, true, 1, {big}},
        {"empty", "", true, 1, {""}},
        {"bad and no backup", "garbage", false, 0, {"garbage"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new storage for each case, so the first free number is 1 every time.
        Fixture f;
        f.storage.texts[kKey] = c.main;
        if (c.withBackup) f.storage.texts[std::string(kKey) + ".bak"] = kBackup;
        StoragePrefs p = f.Open();
        EXPECT_EQ(p.GetInt("Lvl2Unlocked"), c.expectLvl2);
        // One message covers both the text kept aside and what was loaded in its place.
        ASSERT_EQ(f.told.size(), 1u);
        EXPECT_NE(f.told[0].find("lanedash.prefs.corrupt-1"), std::string::npos) << f.told[0];
        EXPECT_EQ(f.storage.texts.at(std::string(kKey) + ".corrupt-1"), c.aside[0]);
        EXPECT_FALSE(f.storage.Get(kKey));  // not read again at the next load
        // Saving works again after the recovery, and the new main text leaves the kept copy
        // untouched.
        p.SetInt("Language", 1);
        EXPECT_TRUE(p.Saved());
        EXPECT_EQ(f.storage.texts.at(std::string(kKey) + ".corrupt-1"), c.aside[0]);
    }
}

TEST(StoragePrefs, ABadBackupIsKeptAsideTooAndTheStoreStartsEmpty) {
    Fixture f;
    f.storage.texts[kKey] = "bad";
    f.storage.texts[std::string(kKey) + ".bak"] = "worse";
    // Number 1 is already taken, so the main text goes to 2 and the backup, read after it, to 3.
    // Reusing 1 would destroy the older copy.
    f.storage.texts[std::string(kKey) + ".corrupt-1"] = "from an earlier day";
    StoragePrefs p = f.Open();
    EXPECT_TRUE(p.Entries().empty());
    EXPECT_EQ(f.storage.texts.at(std::string(kKey) + ".corrupt-1"), "from an earlier day");
    EXPECT_EQ(f.storage.texts.at(std::string(kKey) + ".corrupt-2"), "bad");
    EXPECT_EQ(f.storage.texts.at(std::string(kKey) + ".corrupt-3"), "worse");
    ASSERT_EQ(f.told.size(), 1u);
    EXPECT_NE(f.told[0].find("starting with no saved progress"), std::string::npos) << f.told[0];
}

TEST(StoragePrefs, AMissingTextLoadsTheBackup) {
    Fixture f;
    // No main text at all, only the backup: the values load as usual, but the player is still
    // told.
    f.storage.texts[std::string(kKey) + ".bak"] = kBackup;
    StoragePrefs p = f.Open();
    EXPECT_EQ(p.GetFloat("SfxVolume"), 0.5f);
    ASSERT_EQ(f.told.size(), 1u);
    EXPECT_NE(f.told[0].find("loaded the backup"), std::string::npos) << f.told[0];
}

TEST(StoragePrefs, ATextThatCannotBeKeptAsideIsNeverWrittenOver) {
    Fixture f;
    f.storage.texts[kKey] = "damaged, and the storage is full";
    // Full before Open(), so the attempt to keep the damaged text aside is refused during loading.
    f.storage.full = true;
    StoragePrefs p = f.Open();
    // There is room again before the set, so Saved() staying false comes from the failed loading
    // and not from a full storage.
    f.storage.full = false;
    p.SetInt("Language", 1);
    EXPECT_EQ(p.GetInt("Language"), 1);  // still played with in memory
    EXPECT_FALSE(p.Saved());
    EXPECT_EQ(f.storage.texts.at(kKey), "damaged, and the storage is full");
    ASSERT_EQ(f.told.size(), 1u);
    EXPECT_NE(f.told[0].find("nothing is saved"), std::string::npos) << f.told[0];
}

TEST(StoragePrefs, AFullStorageKeepsValuesForTheSessionAndSavesThemLater) {
    Fixture f;
    f.storage.texts[kKey] = kGood;
    StoragePrefs p = f.Open();
    EXPECT_FALSE(p.Refused());
    f.storage.full = true;
    // Neither set reaches the storage: memory holds 20 while the stored text still says 12.
    p.SetInt("Lvl1SegRecord", 20);
    p.SetInt("Lvl2Unlocked", 1);
    EXPECT_FALSE(p.Saved());
    EXPECT_TRUE(p.Refused()) << "the page tells the player";
    EXPECT_EQ(p.GetInt("Lvl1SegRecord"), 20);
    EXPECT_EQ(f.storage.texts.at(kKey), kGood);  // the old text stands
    ASSERT_EQ(f.told.size(), 1u) << "told once, not at every set";
    f.storage.full = false;
    // Save() writes everything held back so far in one go, without another set, and the success is
    // told as a second message.
    EXPECT_TRUE(p.Save());
    ASSERT_EQ(f.told.size(), 2u);
    EXPECT_NE(f.told[1].find("saved again"), std::string::npos);
    StoragePrefs again = f.Open();
    EXPECT_EQ(again.GetInt("Lvl1SegRecord"), 20);
    EXPECT_EQ(again.GetInt("Lvl2Unlocked"), 1);
}

// Two pages of the game on one storage (two tabs): page A sets a record and confirms the
// tutorial; page B, opened before, then moves a slider. Both stay; B takes A's progress into its
// memory with its write, and without one when the page passes on the storage event.
TEST(StoragePrefs, TwoPagesKeepEachOthersProgress) {
    // The # stands where the keys have a number, as in Achievement1. The last rule names a second
    // key because the two values form one record: here Lvl1SegRecord 14 goes with Lvl1MsRecord 30.
    static constexpr platform::prefs_merge::Rule kRules[] = {
        {"Tutorial", platform::prefs_merge::Keep::Larger},
        {"Achievement#", platform::prefs_merge::Keep::Larger},
        {"Lvl#SegRecord", platform::prefs_merge::Keep::LargerPair, "Lvl#MsRecord"},
    };
    MemoryStorage storage;
    const auto open = [&] {
        return StoragePrefs(storage, kKey, {}, platform::prefs_merge::Policy(kRules));
    };
    StoragePrefs a = open();
    a.SetInt("Language", 1);
    // B loads while only Language is stored, so its memory knows nothing of the record and
    // tutorial that A sets next.
    StoragePrefs b = open();
    a.SetInt("Lvl1SegRecord", 14);
    a.SetInt("Lvl1MsRecord", 30);
    a.SetInt("Tutorial", 1);
    // B has to merge the stored text before writing. Writing its own memory alone would drop 14,
    // 30 and the tutorial flag.
    b.SetFloat("MusicVolume", 0.4f);
    EXPECT_EQ(b.GetInt("Lvl1SegRecord"), 14);
    {
        // A third store reads the text itself, where the check above saw only B's memory.
        StoragePrefs reload = open();
        EXPECT_EQ(reload.GetInt("Lvl1SegRecord"), 14);
        EXPECT_EQ(reload.GetInt("Lvl1MsRecord"), 30);
        EXPECT_EQ(reload.GetInt("Tutorial"), 1);
        EXPECT_EQ(reload.GetInt("Language"), 1);
        // An exact comparison, although 0.4 has no exact binary form: the stored text must carry
        // enough digits to give back the same float.
        EXPECT_EQ(reload.GetFloat("MusicVolume"), 0.4f);
    }
    a.SetInt("Achievement1", 1);
    const std::string stored = storage.texts.at(kKey);
    // Stands in for the page passing on the storage event after A's write.
    b.Refresh();
    EXPECT_EQ(b.GetInt("Achievement1"), 1);
    EXPECT_EQ(storage.texts.at(kKey), stored) << "a refresh writes nothing";
    b.SetFloat("SfxVolume", 0.7f);
    StoragePrefs reload = open();
    EXPECT_EQ(reload.GetInt("Achievement1"), 1);
    EXPECT_EQ(reload.GetFloat("SfxVolume"), 0.7f);
}

}  // namespace
