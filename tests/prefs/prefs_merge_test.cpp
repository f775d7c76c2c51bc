// Merging a store with what another copy saved meanwhile: the three-way rule, each kind of rule,
// and a pair written one key at a time by a copy whose memory is out of date.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "platform/prefs/FilePrefs.h"
#include "platform/prefs/PrefsFormat.h"
#include "platform/prefs/PrefsMerge.h"
#include "prefs/PrefsTestUtil.h"

namespace {

namespace fmt = platform::prefs_format;
using platform::FilePrefs;
using platform::prefs_merge::Keep;
using platform::prefs_merge::Merge;
using platform::prefs_merge::Policy;
using platform::prefs_merge::Rule;
using prefs_test::TempDir;

constexpr Rule kRules[] = {
    {"Name", Keep::Latest},
    {"Flag#", Keep::Larger},
    {"Level#Seconds", Keep::LargerPair, "Level#Ticks"},
};
const Policy kPolicy(kRules);

std::string Show(const fmt::Values& v) {
    std::string out;
    for (const auto& [k, value] : v) {
        out += k + "=";
        if (const auto* i = std::get_if<std::int32_t>(&value))
            out += std::to_string(*i);
        else
            out += std::to_string(std::get<float>(value)) + "f";
        out += " ";
    }
    return out;
}

struct Case {
    const char* name;
    fmt::Values base, ours;
    platform::prefs_merge::Keys changed;  // the keys set here since the last write
    fmt::Values theirs;
    fmt::Values saved;
    fmt::Values nextBase;
    fmt::Values memory = {};  // when it is not `saved`
};

const Case kCases[] = {
    {"NotSetHereTakesTheirs",
     {{"Name", 0}},
     {{"Name", 0}},
     {},
     {{"Name", 1}},
     {{"Name", 1}},
     {{"Name", 1}}},
    {"UnchangedThereKeepsOurs",
     {{"Name", 0}},
     {{"Name", 1}},
     {"Name"},
     {{"Name", 0}},
     {{"Name", 1}},
     {{"Name", 1}}},
    {"ChangedOnBothSidesTheLatestWriteIsOurs",
     {{"Name", 0}},
     {{"Name", 1}},
     {"Name"},
     {{"Name", 2}},
     {{"Name", 1}},
     {{"Name", 1}}},
    {"AKeyWithoutARuleTakesTheLatestWrite",
     {{"Other", 0.5f}},
     {{"Other", 0.75f}},
     {"Other"},
     {{"Other", 0.25f}},
     {{"Other", 0.75f}},
     {{"Other", 0.75f}}},
    {"KeysOfEitherSideAreAllKept",
     {},
     {{"Flag1", 1}},
     {"Flag1"},
     {{"Name", 3}, {"Flag12", 1}},
     {{"Flag1", 1}, {"Flag12", 1}, {"Name", 3}},
     {{"Flag1", 1}, {"Flag12", 1}, {"Name", 3}}},
    {"AKeyMissingThereIsNotDeleted",
     {{"Name", 2}},
     {{"Name", 2}},
     {},
     {},
     {{"Name", 2}},
     {{"Name", 2}}},
    {"AFlagSetThereStaysSet",
     {},
     {{"Flag2", 0}},
     {"Flag2"},
     {{"Flag2", 1}},
     {{"Flag2", 1}},
     {{"Flag2", 1}}},
    {"AFlagSetHereStaysSet",
     {},
     {{"Flag2", 1}},
     {"Flag2"},
     {{"Flag2", 0}},
     {{"Flag2", 1}},
     {{"Flag2", 1}}},
    {"TheLargerPairWinsOnItsFirstKey",
     {},
     {{"Level1Seconds", 10}, {"Level1Ticks", 50}},
     {"Level1Seconds", "Level1Ticks"},
     {{"Level1Seconds", 11}, {"Level1Ticks", 3}},
     {{"Level1Seconds", 11}, {"Level1Ticks", 3}},
     {}},
    {"TheLargerPairWinsOnItsSecondKey",
     {},
     {{"Level1Seconds", 11}, {"Level1Ticks", 40}},
     {"Level1Ticks"},
     {{"Level1Seconds", 11}, {"Level1Ticks", 30}},
     {{"Level1Seconds", 11}, {"Level1Ticks", 40}},
     {{"Level1Seconds", 11}, {"Level1Ticks", 40}}},
    {"APairIsTakenWholeAMissingKeyReadingZero",
     {},
     {{"Level2Seconds", 10}, {"Level2Ticks", 50}},
     {"Level2Ticks"},
     {{"Level2Seconds", 11}},
     {{"Level2Seconds", 11}, {"Level2Ticks", 0}},
     {}},
    {"APairIsFoundByItsSecondKey",
     {},
     {{"Level3Ticks", 5}},
     {"Level3Ticks"},
     {{"Level3Seconds", 1}},
     {{"Level3Seconds", 1}, {"Level3Ticks", 0}},
     {}},
    {"OurOwnHalfWrittenPairIsOurs",
     {{"Level1Seconds", 12}, {"Level1Ticks", 50}},
     {{"Level1Seconds", 12}, {"Level1Ticks", 30}},
     {"Level1Ticks"},
     {{"Level1Seconds", 12}, {"Level1Ticks", 50}},
     {{"Level1Seconds", 12}, {"Level1Ticks", 30}},
     {{"Level1Seconds", 12}, {"Level1Ticks", 30}}},
    {"AFirstKeyAloneGoesOutWithItsSecondAtZero",
     {{"Level1Seconds", 10}, {"Level1Ticks", 50}},
     {{"Level1Seconds", 12}, {"Level1Ticks", 50}},
     {"Level1Seconds"},
     {{"Level1Seconds", 10}, {"Level1Ticks", 50}},
     {{"Level1Seconds", 12}, {"Level1Ticks", 0}},
     {{"Level1Seconds", 12}, {"Level1Ticks", 0}}},
    {"AFirstKeyAloneIsComparedAlone",
     {{"Level1Seconds", 10}, {"Level1Ticks", 50}},
     {{"Level1Seconds", 11}, {"Level1Ticks", 50}},
     {"Level1Seconds"},
     {{"Level1Seconds", 11}, {"Level1Ticks", 20}},
     {{"Level1Seconds", 11}, {"Level1Ticks", 20}},
     {{"Level1Seconds", 10}, {"Level1Ticks", 50}},
     {{"Level1Seconds", 11}, {"Level1Ticks", 50}}},
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class MergeCase : public ::testing::TestWithParam<Case> {};

TEST_P(MergeCase, GivesTheSavesRule) {
    const Case& c = GetParam();
    fmt::Values base = c.base;
    const platform::prefs_merge::Merged m = Merge(kPolicy, base, c.ours, c.changed, c.theirs);
    EXPECT_EQ(Show(m.saved), Show(c.saved));
    EXPECT_EQ(Show(base), Show(c.nextBase));
    EXPECT_EQ(Show(m.memory), Show(c.memory.empty() ? c.saved : c.memory));
    EXPECT_EQ(m.held, !c.memory.empty());
}

INSTANTIATE_TEST_SUITE_P(Prefs, MergeCase, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

using Pair = std::pair<std::int32_t, std::int32_t>;

Pair Record(const platform::PrefStore& p) {
    return {p.GetInt("Level1Seconds"), p.GetInt("Level1Ticks")};
}

// A run's time stored as the game stores a new record: if it beats the record this copy knows,
// the seconds, then the fraction.
void Finish(platform::PrefStore& p, Pair run) {
    if (run <= Record(p)) return;
    p.SetInt("Level1Seconds", run.first);
    p.SetInt("Level1Ticks", run.second);
}

// Two stores on one file, as two copies of the game. Copy A last saw its record at 10:00 or
// 10:50; copy B then stored its own record. Whatever B's
// record and A's run, the place ends with the better of the two, as a pair: never A's seconds with
// B's fraction, and never A's run over B's better one because A did not know of it.
TEST(PrefsMerge, ARecordWrittenInTwoSetsByACopyThatIsBehindKeepsTheBetterPair) {
    const std::vector<std::int32_t> seconds = {9, 10, 11, 12}, ticks = {0, 20, 40, 50, 59};
    std::vector<Pair> pairs;
    for (const std::int32_t s : seconds)
        for (const std::int32_t t : ticks) pairs.emplace_back(s, t);
    for (const Pair& stale : {Pair{10, 0}, Pair{10, 50}}) {
        for (const Pair& theirs : pairs) {
            for (const Pair& run : pairs) {
                TempDir dir;
                const std::string path = dir / "prefs.json";
                FilePrefs a(path, {}, {}, kPolicy);
                Finish(a, stale);
                {
                    FilePrefs b(path, {}, {}, kPolicy);
                    Finish(b, theirs);
                }
                Finish(a, run);
                const Pair want = std::max({stale, theirs, run});
                const Pair got = Record(FilePrefs(path));
                ASSERT_EQ(got, want) << "A's record " << stale.first << ":" << stale.second
                                     << ", B's " << theirs.first << ":" << theirs.second
                                     << ", A's run " << run.first << ":" << run.second;
            }
        }
    }
}

}  // namespace
