// Both backends behave alike; FilePrefs keeps every value, exactly, across a reopen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <random>

#include "platform/prefs/FilePrefs.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/PrefsFormat.h"
#include "platform/prefs/WriteBehindPrefs.h"
#include "prefs/PrefsTestUtil.h"

namespace {

using platform::FilePrefs;
using platform::MemoryPrefs;
using platform::PrefStore;
using prefs_test::Messages;
using prefs_test::TempDir;

// Copies the bits out with memcpy, since reading a float through an integer pointer is undefined
// behaviour. Comparing the results tells -0.0f from 0.0f, which == treats as equal.
std::uint32_t Bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// The inverse of Bits, for values that are awkward to write as decimal literals.
float FromBits(std::uint32_t b) {
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

// --- both backends ---------------------------------------------------------------------------

struct Backend {
    // Becomes the last part of the test name, so it must be unique in the suite and hold just
    // letters, digits or underscores.
    const char* name;
    // Gets the fixture's directory so that a file-backed store lives in that test's own folder;
    // the memory backend ignores it.
    std::function<std::unique_ptr<PrefStore>(const TempDir&)> make;
};

class BothBackends : public ::testing::TestWithParam<Backend> {
protected:
    TempDir dir;
    // Must stay below dir: members are initialised in declaration order, so dir exists when make
    // uses it, and store is destroyed first.
    std::unique_ptr<PrefStore> store = GetParam().make(dir);
};

TEST_P(BothBackends, MissingKeysReadZero) {
    EXPECT_EQ(store->GetInt("Lvl1SegRecord"), 0);
    EXPECT_EQ(store->GetFloat("MusicVolume"), 0.0f);
    // -0.0f == 0.0f is true, so the comparison above can't see a negative zero; the sign bit can.
    EXPECT_FALSE(std::signbit(store->GetFloat("MusicVolume")));
    EXPECT_EQ(store->GetInt(""), 0);
    store->SetInt("Lvl1SegRecord", 5);
    // One character longer, then one shorter, than the stored key: a lookup that matched by prefix
    // would return 5 here.
    EXPECT_EQ(store->GetInt("Lvl1SegRecord2"), 0);
    EXPECT_EQ(store->GetInt("Lvl1SegRecor"), 0);
}

// A key holds one value of one type. Setting the other type replaces it, and reading with the
// wrong getter gives zero rather than a converted number: after SetInt 7, GetFloat is 0.0f and not
// 7.0f.
TEST_P(BothBackends, LastSetDecidesTheType) {
    store->SetInt("Volume", 7);
    EXPECT_EQ(store->GetInt("Volume"), 7);
    EXPECT_EQ(store->GetFloat("Volume"), 0.0f);
    store->SetFloat("Volume", 0.25f);
    EXPECT_EQ(store->GetFloat("Volume"), 0.25f);
    EXPECT_EQ(store->GetInt("Volume"), 0);
    store->SetInt("Volume", -3);
    EXPECT_EQ(store->GetInt("Volume"), -3);
    EXPECT_EQ(store->GetFloat("Volume"), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, BothBackends,
    ::testing::Values(Backend{"Memory",
                              [](const TempDir&) -> std::unique_ptr<PrefStore> {
                                  return std::make_unique<MemoryPrefs>();
                              }},
                      Backend{"File",
                              [](const TempDir& d) -> std::unique_ptr<PrefStore> {
                                  return std::make_unique<FilePrefs>(d / "prefs.json");
                              }},
                      Backend{"WriteBehind",
                              [](const TempDir& d) -> std::unique_ptr<PrefStore> {
                                  return std::make_unique<platform::WriteBehindPrefs>(d /
                                                                                      "prefs.json");
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

// A random series of sets of both types on a few keys gives the same reads from MemoryPrefs and
// from FilePrefs, and from FilePrefs reopened.
TEST(FilePrefs, MatchesMemoryPrefs) {
    TempDir dir;
    MemoryPrefs mem;
    auto file = std::make_unique<FilePrefs>(dir / "prefs.json");
    // A fixed seed makes the series the same on each run, so a failure can be repeated.
    std::mt19937 rng(1234);
    const char* keys[] = {"a", "b", "Language", "MusicVolume", ""};
    // Reads both types of each key, so a value left behind under the old type also shows up. The
    // float comparison is by bits. A failed ASSERT returns from this lambda, not from the test.
    const auto check = [&](const PrefStore& f) {
        for (const char* k : keys) {
            ASSERT_EQ(mem.GetInt(k), f.GetInt(k)) << k;
            ASSERT_EQ(Bits(mem.GetFloat(k)), Bits(f.GetFloat(k))) << k;
        }
    };
    for (int i = 0; i < 300; ++i) {
        const char* k = keys[rng() % 5];
        if (rng() % 2) {
            // Gives -3 to 3. The cast comes before the subtraction because rng() is unsigned and 0
            // - 3 would wrap. So small a range makes repeated values and stored zeros common.
            const auto v = static_cast<std::int32_t>(rng() % 7) - 3;
            mem.SetInt(k, v);
            file->SetInt(k, v);
        } else {
            // Quarters from -0.75 to 0.75, which a float holds exactly; a draw of 1 gives (1 - 3)
            // / 4 = -0.5.
            const float v = static_cast<float>(static_cast<int>(rng() % 7) - 3) / 4.0f;
            mem.SetFloat(k, v);
            file->SetFloat(k, v);
        }
        check(*file);
        // True at i = 49, 99 and so on up to 299, so the file is reopened six times.
        if (i % 50 == 49) {
            // The new store is built before the assignment destroys the old one, so it sees what
            // the sets have already put on disk, not something written by a destructor.
            file = std::make_unique<FilePrefs>(dir / "prefs.json");
            check(*file);
        }
    }
}

// --- round trips -------------------------------------------------------------------------------

TEST(FilePrefs, IntsRoundTripAcrossReopen) {
    TempDir dir;
    // INT32_MIN is the hard one: its magnitude doesn't fit in an int32, so reading the digits
    // first and negating afterwards would overflow.
    const std::int32_t values[] = {
        0, 1, -1, 42, -42, 1000000, -77777, INT32_MAX, INT32_MIN, INT32_MAX - 1, INT32_MIN + 1};
    {
        Messages m;
        FilePrefs p(dir / "prefs.json", m.Sink());
        int i = 0;
        for (std::int32_t v : values) p.SetInt("k" + std::to_string(i++), v);
        p.SetInt("Lvl1SegRecord", 31);
        p.SetInt("Lvl2Unlocked", 1);
        EXPECT_TRUE(m.list.empty()) << m.All();
        EXPECT_TRUE(p.Saved());
    }
    // The first store went out of scope above, so the values read below must come from the file.
    Messages m;
    FilePrefs p(dir / "prefs.json", m.Sink());
    int i = 0;
    for (std::int32_t v : values) EXPECT_EQ(p.GetInt("k" + std::to_string(i++)), v);
    EXPECT_EQ(p.GetInt("Lvl1SegRecord"), 31);
    EXPECT_EQ(p.GetInt("Lvl2Unlocked"), 1);
    EXPECT_TRUE(m.list.empty()) << m.All();
}

TEST(FilePrefs, FloatsRoundTripExactlyAcrossReopen) {
    TempDir dir;
    using L = std::numeric_limits<float>;
    // Covers signed zeros, the largest and smallest magnitudes, subnormals such as 1e-40f, and
    // literals that are rounded when compiled: 16777217.0f is already 16777216. The text in the
    // file must have enough digits to give back the same float, not merely a close one.
    const float values[] = {0.0f,
                            -0.0f,
                            1.0f,
                            -1.0f,
                            0.1f,
                            -0.1f,
                            1.0f / 3.0f,
                            0.8f,
                            3.14159265f,
                            16777217.0f,
                            L::max(),
                            -L::max(),
                            L::min(),
                            -L::min(),
                            L::denorm_min(),
                            -L::denorm_min(),
                            L::epsilon(),
                            1e-40f,
                            123456789.0f,
                            1e30f,
                            FromBits(0x3f7fffff),
                            FromBits(0x007fffff),
                            FromBits(0x4b000001)};
    {
        FilePrefs p(dir / "prefs.json");
        int i = 0;
        for (float v : values) p.SetFloat("f" + std::to_string(i++), v);
    }
    FilePrefs p(dir / "prefs.json");
    int i = 0;
    for (float v : values) {
        const std::string k = "f" + std::to_string(i++);
        // Compared by bits so that -0.0f coming back as 0.0f fails.
        EXPECT_EQ(Bits(p.GetFloat(k)), Bits(v)) << k << " = " << v;
    }
}

// The format alone, on 300,000 random bit patterns: every finite float comes back the same.
TEST(PrefsFormat, EveryFloatRoundTrips) {
    namespace fmt = platform::prefs_format;
    std::mt19937 rng(99);
    for (int batch = 0; batch < 30; ++batch) {
        fmt::Values in;
        for (int i = 0; i < 10000; ++i) {
            float f = FromBits(static_cast<std::uint32_t>(rng()));
            // Infinities and NaN have no JSON number, so the index stands in: a NaN at i = 7
            // becomes 7.0f. The key is still used, which keeps 10,000 entries in the batch.
            if (!std::isfinite(f)) f = static_cast<float>(i);
            in.emplace("f" + std::to_string(i), f);
        }
        const fmt::ParseResult out = fmt::Parse(fmt::Serialize(in));
        ASSERT_TRUE(out.ok) << out.error;
        // The loop below looks up the keys of in, so it would miss extra entries in the output;
        // equal sizes rule those out.
        ASSERT_EQ(out.values.size(), in.size());
        for (const auto& [k, v] : in)
            ASSERT_TRUE(fmt::SameValue(v, out.values.at(k))) << k << " " << std::get<float>(v);
    }
}

TEST(FilePrefs, OddKeysRoundTrip) {
    TempDir dir;
    // Several keys look like JSON syntax or an escape: the backslash key must not come back as
    // "A". The NUL key needs its length of 10, or the string would end after "nul". The byte order
    // mark is a separate literal because the b of "bom" would be read as another hex digit.
    const std::string keys[] = {
        "",
        " ",
        "\"",
        "\\",
        "\"quoted\": 1, \"x\"",
        "}",
        "{\"version\":2}",
        "line\nbreak",
        "tab\there",
        "cr\rlf\n",
        std::string("nul\0inside", 10),
        std::string(1, '\0'),
        "\x01\x02\x1f\x7f",
        "/slash/",
        "\\u0041",
        "caf\xc3\xa9",
        "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e",  // 日本語
        "\xf0\x9f\x8e\xae",                      // an emoji, outside the BMP
        "\xef\xbb\xbf"
        "bom",
        std::string(5000, 'k'),
        "Lvl1SegRecord",
        "lvl1segrecord",
    };
    {
        Messages m;
        FilePrefs p(dir / "prefs.json", m.Sink());
        int i = 0;
        // Values start at 1, so a lost key, which reads 0, can't pass for a stored one.
        for (const auto& k : keys) p.SetInt(k, ++i);
        p.SetFloat("float \"key\"\n", 0.5f);
        EXPECT_TRUE(m.list.empty()) << m.All();
    }
    Messages m;
    FilePrefs p(dir / "prefs.json", m.Sink());
    EXPECT_TRUE(m.list.empty()) << m.All();
    int i = 0;
    // Quote keeps control characters readable in the failure message.
    for (const auto& k : keys) EXPECT_EQ(p.GetInt(k), ++i) << platform::prefs_format::Quote(k);
    EXPECT_EQ(p.GetFloat("float \"key\"\n"), 0.5f);
    // The extra one is the float key. An exact count shows that no two keys were merged, such as
    // the pair that differ just in case.
    EXPECT_EQ(p.Entries().size(), std::size(keys) + 1);
}

TEST(FilePrefs, TheFileIsReadableJson) {
    TempDir dir;
    {
        FilePrefs p(dir / "prefs.json");
        p.SetInt("Lvl1SegRecord", 12);
        p.SetInt("Language", 2);
        p.SetFloat("MusicVolume", 0.8f);
    }
    // The exact text fixes the layout: keys are sorted within their section, although
    // Lvl1SegRecord was set first, and 0.8f is written in short form, not as 0.800000012.
    EXPECT_EQ(prefs_test::ReadAll(dir / "prefs.json"),
              "{\n"
              "  \"version\": 1,\n"
              "  \"ints\": {\n"
              "    \"Language\": 2,\n"
              "    \"Lvl1SegRecord\": 12\n"
              "  },\n"
              "  \"floats\": {\n"
              "    \"MusicVolume\": 0.8\n"
              "  }\n"
              "}\n");
}

// --- writing -----------------------------------------------------------------------------------

TEST(FilePrefs, EverySetIsOnDiskWhenItReturns) {
    TempDir dir;
    FilePrefs p(dir / "prefs.json");
    for (int i = 1; i <= 20; ++i) {
        p.SetInt("Counter", i);
        FilePrefs other(dir / "prefs.json");  // what a crash right now would leave
        ASSERT_EQ(other.GetInt("Counter"), i);
    }
    p.SetFloat("SfxVolume", 0.5f);
    EXPECT_EQ(FilePrefs(dir / "prefs.json").GetFloat("SfxVolume"), 0.5f);
}

TEST(FilePrefs, KeepsThePreviousFileAsBackup) {
    TempDir dir;
    FilePrefs p(dir / "prefs.json");
    p.SetInt("A", 1);
    EXPECT_FALSE(prefs_test::Exists(dir / "prefs.json.bak"));  // nothing before the first file
    p.SetInt("A", 2);
    // The backup opens as a store in its own right. It is one write behind: after A goes 1, 2, 3
    // the file has 3 and the backup has 2.
    EXPECT_EQ(FilePrefs(dir / "prefs.json.bak").GetInt("A"), 1);
    p.SetInt("A", 3);
    EXPECT_EQ(FilePrefs(dir / "prefs.json.bak").GetInt("A"), 2);
    EXPECT_EQ(FilePrefs(dir / "prefs.json").GetInt("A"), 3);
    // No temporary files are left behind.
    const auto files = dir.Snapshot();
    EXPECT_EQ(files.size(), 2u);
    EXPECT_TRUE(files.count("prefs.json") && files.count("prefs.json.bak"));
}

TEST(FilePrefs, SettingTheSameValueWritesNothing) {
    TempDir dir;
    FilePrefs p(dir / "prefs.json");
    p.SetInt("A", 1);
    p.SetInt("A", 2);
    p.SetFloat("F", 0.5f);
    // The backup serves as a write detector: a write puts it back, so its absence after the next
    // two sets proves that none took place.
    std::filesystem::remove(dir / "prefs.json.bak");
    p.SetInt("A", 2);
    p.SetFloat("F", 0.5f);
    EXPECT_FALSE(prefs_test::Exists(dir / "prefs.json.bak"));  // no write happened
    p.SetFloat("F", -0.5f);                                    // a change does write
    EXPECT_TRUE(prefs_test::Exists(dir / "prefs.json.bak"));
    p.SetFloat("Z", 0.0f);
    p.SetFloat("Z", -0.0f);  // different bits: stored
    EXPECT_TRUE(std::signbit(FilePrefs(dir / "prefs.json").GetFloat("Z")));
    p.SetInt("Z", 0);  // different type: stored
    // GetInt would read 0 even if Z were still a float, so the variant index is checked: 0 is the
    // int alternative.
    EXPECT_EQ(FilePrefs(dir / "prefs.json").Entries().at("Z").index(), 0u);
}

TEST(FilePrefs, ValuesTheFileCannotHoldStayInMemoryAndAreReportedOnce) {
    TempDir dir;
    // Declared outside the block because the messages are read after the store is gone.
    Messages m;
    {
        FilePrefs p(dir / "prefs.json", m.Sink());
        p.SetInt("Keep", 1);
        p.SetFloat("Nan", std::numeric_limits<float>::quiet_NaN());
        p.SetFloat("Inf", std::numeric_limits<float>::infinity());
        p.SetInt(std::string("bad\xff"
                             "utf8"),
                 5);
        // These two sets write the file again while the bad values are still held, which would
        // repeat the reports if they weren't given once per key.
        p.SetInt("Keep", 2);
        p.SetInt("Keep", 3);
        EXPECT_TRUE(std::isnan(p.GetFloat("Nan")));
        EXPECT_EQ(p.GetFloat("Inf"), std::numeric_limits<float>::infinity());
        EXPECT_EQ(p.GetInt("bad\xff"
                           "utf8"),
                  5);
        // Values that can't be stored don't count against Saved.
        EXPECT_TRUE(p.Saved());
    }
    // An ASSERT, because the lines below index the list.
    ASSERT_EQ(m.list.size(), 3u) << m.All();
    EXPECT_NE(m.list[0].find("\"Nan\" is kept for this run only"), std::string::npos) << m.All();
    EXPECT_NE(m.list[1].find("\"Inf\""), std::string::npos) << m.All();
    // The bad byte appears in the message as the four characters \xff, so the message itself stays
    // readable.
    EXPECT_NE(m.list[2].find("\"bad\\xffutf8\""), std::string::npos) << m.All();
    EXPECT_NE(m.list[2].find("not valid UTF-8"), std::string::npos) << m.All();
    Messages m2;
    FilePrefs p(dir / "prefs.json", m2.Sink());
    EXPECT_TRUE(m2.list.empty()) << m2.All();
    // The values that couldn't be stored were left out of the file, so it loads without complaint
    // and holds Keep alone.
    EXPECT_EQ(p.GetInt("Keep"), 3);
    EXPECT_EQ(p.Entries().size(), 1u);
}

TEST(FilePrefs, DefaultPathFollowsXdgAndCreatesTheDirectory) {
    TempDir dir;
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied now, because the setenv calls below may invalidate the pointer from getenv.
    const std::string savedXdg = oldXdg ? oldXdg : "";
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";

    ::setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    // The call has a side effect: it creates the directory as well as returning the path.
    EXPECT_EQ(FilePrefs::DefaultPath(), dir / "xdg/lanedash/prefs.json");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "xdg/lanedash"));

    ::setenv("XDG_DATA_HOME", "relative/path", 1);  // a relative data home is ignored
    ::setenv("HOME", (dir / "home").c_str(), 1);
    EXPECT_EQ(FilePrefs::DefaultPath(), dir / "home/.local/share/lanedash/prefs.json");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "home/.local/share/lanedash"));

    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(FilePrefs::DefaultPath(), dir / "home/.local/share/lanedash/prefs.json");

    // Needs no else, as the variable is already unset here; HOME still points into dir and has to
    // be put back or removed.
    if (oldXdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome) {
        ::setenv("HOME", savedHome.c_str(), 1);
    } else {
        ::unsetenv("HOME");
    }
}

TEST(FilePrefs, RelativePathWorks) {
    TempDir dir;
    const auto old = std::filesystem::current_path();
    // The working directory belongs to the whole process, so it is saved above and restored before
    // dir goes away.
    std::filesystem::current_path(dir.path());
    {
        Messages m;
        FilePrefs p("prefs.json", m.Sink());
        p.SetInt("A", 1);
        // The second set makes a backup, so that step is also tried with a path that has no
        // directory part.
        p.SetInt("A", 2);
        EXPECT_TRUE(m.list.empty()) << m.All();
    }
    // Has to run before the working directory is restored, since the relative name resolves
    // against it.
    EXPECT_EQ(FilePrefs("prefs.json").GetInt("A"), 2);
    std::filesystem::current_path(old);
    // The absolute path confirms that the backup landed beside the file.
    EXPECT_EQ(FilePrefs(dir / "prefs.json.bak").GetInt("A"), 1);
}

}  // namespace
