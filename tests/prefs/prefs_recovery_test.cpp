// A file that cannot be read is moved aside (never overwritten), reported once naming the file,
// and the backup is loaded; a failing disk keeps the value in memory and the old file intact.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "platform/prefs/FilePrefs.h"
#include "platform/prefs/PrefsFormat.h"
#include "prefs/PrefsTestUtil.h"

namespace {

using platform::FilePrefs;
using prefs_test::Exists;
using prefs_test::Messages;
using prefs_test::ReadAll;
using prefs_test::TempDir;
using prefs_test::WriteAll;
namespace fmt = platform::prefs_format;

const std::string kGood =
    "{\n"
    "  \"version\": 1,\n"
    "  \"ints\": {\n"
    "    \"Language\": 2,\n"
    "    \"Lvl1SegRecord\": 12\n"
    "  },\n"
    "  \"floats\": {\n"
    "    \"MusicVolume\": 0.8\n"
    "  }\n"
    "}\n";

// Shares no key with kGood, so a value read back shows which of the two files it came from. Tests
// also compare these bytes to show that the backup was not rewritten.
const std::string kBackup =
    "{\"version\": 1, \"ints\": {\"Achievement1\": 1, \"Lvl2Unlocked\": 1}, "
    "\"floats\": {\"SfxVolume\": 0.25}}\n";

// The count of three matters as much as the values: it fails if something from the damaged main
// file was mixed in. Call this before setting a further key. 0.25 is exact in binary, so the float
// can be compared with plain equality.
void ExpectBackupValues(const FilePrefs& p) {
    EXPECT_EQ(p.GetInt("Achievement1"), 1);
    EXPECT_EQ(p.GetInt("Lvl2Unlocked"), 1);
    EXPECT_EQ(p.GetFloat("SfxVolume"), 0.25f);
    EXPECT_EQ(p.Entries().size(), 3u);
}

// Files in `after` that were not in `before`.
std::vector<std::string> NewFiles(const std::map<std::string, std::string>& before,
                                  const std::map<std::string, std::string>& after) {
    // Looks at names and not at contents, so a file that was rewritten in place does not show up
    // here; callers compare the contents themselves. The result is in name order, because it
    // follows the map.
    std::vector<std::string> out;
    for (const auto& [name, data] : after)
        if (!before.count(name)) out.push_back(name);
    return out;
}

// Rebuilds, in local time, the stamp that the store puts in the name of a kept file, so the
// expected names hold in whatever time zone the test runs. The text is 8 digits, a dash and 6
// digits: 15 characters, which fit in buf with the closing zero.
std::string Stamp(std::time_t t) {
    std::tm tm{};
    ::localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

struct BadFile {
    // Becomes part of the test's name, so it has to be unique in the table and made of letters,
    // digits and underscores.
    const char* name;
    // A std::string and not a char pointer, because a row may hold zero bytes, as ZeroBytes does.
    std::string content;
    const char* problem;  // expected inside the parentheses of the message
};

// Adds the whole limit in spaces after the opening brace, so the 32 bytes of real content are what
// puts the file over it: 1048576 + 32 = 1048608. Blank space is legal there, so the size alone is
// the reason to refuse the file.
std::string Huge() {
    std::string s = "{\"version\": 1, \"ints\": {\"A\": 1}}";
    s.insert(1, FilePrefs::kMaxFileBytes, ' ');  // valid JSON, but over the limit
    return s;
}

std::string Garbage() {
    std::mt19937 rng(7);
    std::string s(300, '\0');
    for (auto& c : s) c = static_cast<char>(rng());
    return s;
}

const BadFile kBadFiles[] = {
    {"Empty", "", "the file is empty"},
    {"Blank", " \n\t\n", "line 3: the file holds only blank space"},
    {"Truncated", kGood.substr(0, kGood.size() / 2), "line 5: a string is not closed"},
    {"TruncatedAfterValue", kGood.substr(0, kGood.find("12") + 2),
     "line 5: expected '}' but found the end"},
    {"Garbage", Garbage(), "line 1: expected '{' but found"},
    {"ZeroBytes", std::string(64, '\0'), "line 1: expected '{' but found byte 0x00"},
    {"NotJsonText", "Language=2\nMusicVolume=0.8\n", "line 1: expected '{' but found 'L'"},
    {"TopLevelArray", "[1, 2]", "expected '{' but found an array"},
    {"StringForInt", "{\"version\":1,\n\"ints\":{\"Language\":\"en\"}}",
     "line 2: the value of \"Language\" in \"ints\" is not a number (found a string)"},
    {"FloatForInt", "{\"version\":1,\"ints\":{\"Lvl1MsRecord\":1.5}}",
     "the value of \"Lvl1MsRecord\" in \"ints\" is not an integer (found 1.5)"},
    {"ExponentForInt", "{\"version\":1,\"ints\":{\"A\":1e3}}", "is not an integer (found 1e3)"},
    {"BoolForFloat", "{\"version\":1,\"floats\":{\"MusicVolume\":true}}",
     "\"MusicVolume\" in \"floats\" is not a number (found a boolean)"},
    {"NullForInt", "{\"version\":1,\"ints\":{\"A\":null}}", "(found null)"},
    {"ObjectForInt", "{\"version\":1,\"ints\":{\"A\":{\"B\":1}}}", "(found an object)"},
    {"ArrayForSection", "{\"version\":1,\"ints\":[]}", "expected '{' but found an array"},
    {"StringVersion", "{\"version\":\"1\"}", "\"version\" is not a number (found a string)"},
    {"DuplicateKey", "{\n  \"version\": 1,\n  \"ints\": {\"Language\": 1,\n \"Language\": 2}}",
     "line 4: duplicate key \"Language\" in \"ints\""},
    {"DuplicateFloatKey", "{\"version\":1,\"floats\":{\"V\":1,\"V\":1}}",
     "duplicate key \"V\" in \"floats\""},
    {"DuplicateSection", "{\"version\":1,\"ints\":{},\"ints\":{}}",
     "duplicate key \"ints\" at the top level"},
    {"DuplicateEscapedKey", "{\"version\":1,\"ints\":{\"A\":1,\"\\u0041\":2}}",
     "duplicate key \"A\" in \"ints\""},
    {"KeyInBothSections", "{\"version\":1,\"ints\":{\"V\":1},\"floats\":{\"V\":1}}",
     "the key \"V\" is in both \"ints\" and \"floats\""},
    {"IntTooLarge", "{\"version\":1,\"ints\":{\"A\":2147483648}}",
     "\"A\" in \"ints\" is outside the 32-bit range (2147483648)"},
    {"IntTooSmall", "{\"version\":1,\"ints\":{\"A\":-2147483649}}", "outside the 32-bit range"},
    {"IntWayTooLarge", "{\"version\":1,\"ints\":{\"A\":123456789012345678901234567890}}",
     "outside the 32-bit range"},
    {"FloatTooLarge", "{\"version\":1,\"floats\":{\"V\":1e39}}",
     "\"V\" in \"floats\" is not a finite 32-bit float (1e39)"},
    {"FloatJustTooLarge", "{\"version\":1,\"floats\":{\"V\":-3.5e38}}",
     "not a finite 32-bit float"},
    {"NaN", "{\"version\":1,\"floats\":{\"V\":NaN}}", "is not a number (found 'N')"},
    {"Infinity", "{\"version\":1,\"floats\":{\"V\":Infinity}}", "is not a number (found 'I')"},
    {"MinusInfinity", "{\"version\":1,\"floats\":{\"V\":-Infinity}}", "expected a number"},
    {"Huge", Huge(), "bytes; the limit is 1048576"},
    {"MissingVersion", "{\"ints\":{\"A\":1}}", "there is no \"version\""},
    {"NewerVersion", "{\"version\":2,\"ints\":{\"A\":1}}", "format version 2 is not supported"},
    {"UnknownMember", "{\"version\":1,\"strings\":{}}", "unknown member \"strings\""},
    {"TrailingData", kGood + "x", "line 11: unexpected 'x' after the end of the data"},
    {"TwoObjects", kGood + kGood, "after the end of the data"},
    {"TrailingComma", "{\"version\":1,\"ints\":{\"A\":1,}}", "expected a string but found '}'"},
    {"Comment", "{\"version\":1, // the version\n}", "expected a string but found '/'"},
    {"SingleQuotes", "{'version':1}", "expected a string but found '''"},
    {"LeadingZero", "{\"version\":1,\"ints\":{\"A\":012}}", "expected '}' but found '1'"},
    {"PlusSign", "{\"version\":1,\"ints\":{\"A\":+1}}", "is not a number (found '+')"},
    {"InvalidUtf8Key", "{\"version\":1,\"ints\":{\"\xff\":1}}", "a string is not valid UTF-8"},
    {"OverlongUtf8", "{\"version\":1,\"ints\":{\"\xc0\xaf\":1}}", "not valid UTF-8"},
    {"Utf8Surrogate", "{\"version\":1,\"ints\":{\"\xed\xa0\x80\":1}}", "not valid UTF-8"},
    {"LoneSurrogateEscape", "{\"version\":1,\"ints\":{\"\\ud800\":1}}", "unpaired surrogate"},
    {"RawNewlineInKey", "{\"version\":1,\"ints\":{\"A\nB\":1}}",
     "line 1: a string is not closed on its line"},
    {"ControlCharInKey", "{\"version\":1,\"ints\":{\"A\tB\":1}}", "control character"},
    {"BadEscape", "{\"version\":1,\"ints\":{\"\\x41\":1}}", "unknown escape"},
    {"ShortUnicodeEscape", "{\"version\":1,\"ints\":{\"\\u12\":1}}", "four hex digits"},
};

class CorruptFile : public ::testing::TestWithParam<BadFile> {};

// Runs one bad file through the whole recovery: open over it with a good backup present, check the
// single message, check what moved, check the loaded values, then save and open again. The problem
// text is searched for as a fragment, so a row may give just the telling part of the message.
TEST_P(CorruptFile, IsMovedAsideReportedAndTheBackupLoaded) {
    const BadFile& bad = GetParam();
    TempDir dir;
    const std::string main = dir / "prefs.json";
    WriteAll(main, bad.content);
    WriteAll(dir / "prefs.json.bak", kBackup);
    // Stands for damage kept by an earlier run; the comparison with the first snapshot shows that
    // it is neither replaced nor cleared away.
    WriteAll(dir / "prefs.json.corrupt-older", "an older damaged file");
    // Has to come after the three writes and before the store opens, since opening is what moves
    // the file.
    const auto before = dir.Snapshot();

    Messages m;
    // Held by pointer so that the store can be destroyed further down, before a second one opens
    // the same file.
    auto p = std::make_unique<FilePrefs>(main, m.Sink());

    // Reported once, in a sentence naming the file and what is wrong.
    ASSERT_EQ(m.list.size(), 1u) << m.All();
    const std::string& msg = m.list[0];
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(msg.rfind("prefs: " + main + " is not valid (", 0), 0u) << msg;
    EXPECT_NE(msg.find(bad.problem), std::string::npos) << msg << "\nexpected: " << bad.problem;
    // The slash binds tighter than the plus, so the path is built first and then joined to the
    // sentence.
    EXPECT_NE(msg.find("loaded the backup " + dir / "prefs.json.bak"), std::string::npos) << msg;

    // Moved aside under a new name with every byte; nothing else touched.
    const auto after = dir.Snapshot();
    EXPECT_FALSE(after.count("prefs.json"));
    const auto added = NewFiles(before, after);
    // Stops the test here on a mismatch, because the lines below index the first element.
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].rfind("prefs.json.corrupt-", 0), 0u) << added[0];
    EXPECT_EQ(after.at(added[0]), bad.content);
    EXPECT_NE(msg.find("; kept it as " + dir / added[0] + " and"), std::string::npos) << msg;
    for (const auto& [name, data] : before) {
        if (name != "prefs.json") {
            // If a file has vanished, at() throws, which fails the test as well.
            EXPECT_EQ(after.at(name), data) << name;
        }
    }

    // The backup's values are what the game sees.
    ExpectBackupValues(*p);

    // Saving writes a new file; the damaged one and the backup stay as they were.
    p->SetInt("Lvl1SegRecord", 40);
    EXPECT_EQ(ReadAll(dir / added[0]), bad.content);
    // With the damaged file moved away there was no main file to turn into a backup, so this first
    // save leaves the old backup in place.
    EXPECT_EQ(ReadAll(dir / "prefs.json.bak"), kBackup);
    EXPECT_EQ(m.list.size(), 1u) << m.All();
    p.reset();

    // A fresh store sees only what reached the disk: the new value and the backup's values have to
    // be together in the new file, and it has to load without a message.
    Messages m2;
    FilePrefs again(main, m2.Sink());
    EXPECT_TRUE(m2.list.empty()) << m2.All();
    EXPECT_EQ(again.GetInt("Lvl1SegRecord"), 40);
    EXPECT_EQ(again.GetInt("Lvl2Unlocked"), 1);
}

INSTANTIATE_TEST_SUITE_P(Prefs, CorruptFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// Every cut of a good file (short of dropping only the final newline) is rejected.
TEST(FilePrefsRecovery, EveryTruncationIsCaught) {
    // kGood is 121 bytes, so n runs from 0 to 119. The longest cut drops the closing brace and the
    // newline after it; the cut at 120 loses just the newline and is the one that must still
    // parse, as checked after the loop.
    for (std::size_t n = 0; n + 1 < kGood.size(); ++n) {
        const fmt::ParseResult r = fmt::Parse(kGood.substr(0, n));
        EXPECT_FALSE(r.ok) << "cut at " << n;
    }
    EXPECT_TRUE(fmt::Parse(kGood.substr(0, kGood.size() - 1)).ok);
}

struct GoodFile {
    const char* name;
    std::string content;
    // The complete expected content, since the test compares the number of entries too. The type
    // of the literal picks the section: 1 is an int, 1.0f a float.
    fmt::Values values;
};

// Shows how far the format bends. A whole number in the floats section loads as a float, and -0
// keeps its sign there but is plain 0 among the ints. Numbers too small for a float become zero
// with their sign, unlike those too large, which kBadFiles refuses. In Escapes, the two surrogate
// escapes join into one four-byte UTF-8 character, and the zero key is built with a length because
// a literal would end at the zero.
const GoodFile kGoodFiles[] = {
    {"Written", kGood, {{"Language", 2}, {"Lvl1SegRecord", 12}, {"MusicVolume", 0.8f}}},
    {"Minimal", "{\"version\":1}", {}},
    {"EmptySections", "{\"version\":1,\"ints\":{},\"floats\":{}}", {}},
    {"VersionLast",
     " {\"floats\":{\"V\":0.5},\"ints\":{\"A\":-7},\"version\":1} ",
     {{"A", -7}, {"V", 0.5f}}},
    {"ByteOrderMark", "\xef\xbb\xbf{\"version\":1,\"ints\":{\"A\":1}}", {{"A", 1}}},
    {"WindowsLineEnds", "{\r\n\"version\": 1,\r\n\"ints\": {\"A\": 1}\r\n}\r\n", {{"A", 1}}},
    {"IntegerFloat",
     "{\"version\":1,\"floats\":{\"V\":1,\"W\":-0,\"X\":2e2}}",
     {{"V", 1.0f}, {"W", -0.0f}, {"X", 200.0f}}},
    {"Underflow",
     "{\"version\":1,\"floats\":{\"V\":1e-50,\"W\":-1e-9999999999999}}",
     {{"V", 0.0f}, {"W", -0.0f}}},
    {"Limits",
     "{\"version\":1,\"ints\":{\"A\":2147483647,\"B\":-2147483648,\"C\":-0}}",
     {{"A", INT32_MAX}, {"B", INT32_MIN}, {"C", 0}}},
    {"Escapes",
     "{\"version\":1,\"ints\":{\"\\u00e9\\n\\\"\\/\":1,\"\\ud83c\\udfae\":2,\"\\u0000\":3}}",
     {{"\xc3\xa9\n\"/", 1}, {"\xf0\x9f\x8e\xae", 2}, {std::string(1, '\0'), 3}}},
};

class ValidFile : public ::testing::TestWithParam<GoodFile> {};

TEST_P(ValidFile, LoadsWithoutReport) {
    TempDir dir;
    WriteAll(dir / "prefs.json", GetParam().content);
    Messages m;
    FilePrefs p(dir / "prefs.json", m.Sink());
    EXPECT_TRUE(m.list.empty()) << m.All();
    // Equal sizes, together with the lookup of each expected key below, rule out extra entries as
    // well as missing ones.
    ASSERT_EQ(p.Entries().size(), GetParam().values.size());
    for (const auto& [k, v] : GetParam().values)
        EXPECT_TRUE(fmt::SameValue(p.Entries().at(k), v)) << k;
    // A clean load leaves the folder with its one file: no backup and no temporary file appear
    // until something is saved.
    EXPECT_EQ(dir.Snapshot().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Prefs, ValidFile, ::testing::ValuesIn(kGoodFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the backup --------------------------------------------------------------------------------

TEST(FilePrefsRecovery, BadFileWithoutBackupStartsEmpty) {
    TempDir dir;
    WriteAll(dir / "prefs.json", "{\"version\":1,\"ints\":{\"A\":1,\"A\":2}}");
    Messages m;
    FilePrefs p(dir / "prefs.json", m.Sink());
    ASSERT_EQ(m.list.size(), 1u) << m.All();
    EXPECT_NE(m.list[0].find("duplicate key \"A\""), std::string::npos) << m.All();
    EXPECT_NE(m.list[0].find("there is no backup, so starting with empty preferences"),
              std::string::npos)
        << m.All();
    EXPECT_TRUE(p.Entries().empty());
    EXPECT_FALSE(Exists(dir / "prefs.json"));
    // The one file left is the damaged one under its new name.
    EXPECT_EQ(dir.Snapshot().size(), 1u);
}

// Both files are damaged in different ways, so one message has to explain both, and both have to
// survive under new names.
TEST(FilePrefsRecovery, BadFileAndBadBackupAreBothKept) {
    TempDir dir;
    WriteAll(dir / "prefs.json", "garbage");
    WriteAll(dir / "prefs.json.bak", "{\"version\":1");
    Messages m;
    FilePrefs p(dir / "prefs.json", m.Sink());
    ASSERT_EQ(m.list.size(), 1u) << m.All();
    const std::string& msg = m.list[0];
    EXPECT_NE(msg.find(dir / "prefs.json is not valid (line 1: expected '{'"), std::string::npos)
        << msg;
    EXPECT_NE(msg.find("the backup " + dir / "prefs.json.bak" + " is not valid either"),
              std::string::npos)
        << msg;
    EXPECT_NE(msg.find("starting with empty preferences"), std::string::npos) << msg;
    EXPECT_TRUE(p.Entries().empty());
    const auto files = dir.Snapshot();
    ASSERT_EQ(files.size(), 2u);
    std::vector<std::string> contents;
    for (const auto& [name, data] : files) {
        EXPECT_NE(name.find(".corrupt-"), std::string::npos) << name;
        EXPECT_NE(msg.find("kept it as " + dir / name), std::string::npos) << msg;
        contents.push_back(data);
    }
    // The snapshot is sorted by name, and which of the two kept names sorts first is left open, so
    // either order of the contents is accepted.
    EXPECT_TRUE((contents == std::vector<std::string>{"garbage", "{\"version\":1"} ||
                 contents == std::vector<std::string>{"{\"version\":1", "garbage"}));
    // A new store is saved without touching either kept file.
    p.SetInt("A", 1);
    // The second set is needed for the count below: the first creates prefs.json, the second turns
    // that into prefs.json.bak, and with the two kept files this makes four. Snapshot leaves the
    // lock file out.
    p.SetInt("A", 2);
    EXPECT_EQ(dir.Snapshot().size(), 4u);
}

// A missing main file is reported even though nothing is damaged, because the values come from the
// backup. The first save then writes a main file holding the backup's values and the new one, and
// leaves the backup's bytes alone.
TEST(FilePrefsRecovery, MissingFileWithBackupLoadsTheBackup) {
    TempDir dir;
    WriteAll(dir / "prefs.json.bak", kBackup);
    Messages m;
    FilePrefs p(dir / "prefs.json", m.Sink());
    ASSERT_EQ(m.list.size(), 1u) << m.All();
    EXPECT_EQ(m.list[0], "prefs: " + dir / "prefs.json" + " is missing; loaded the backup " +
                             dir / "prefs.json.bak");
    ExpectBackupValues(p);
    p.SetInt("New", 1);
    EXPECT_EQ(ReadAll(dir / "prefs.json.bak"), kBackup);
    FilePrefs again(dir / "prefs.json");
    EXPECT_EQ(again.GetInt("New"), 1);
    EXPECT_EQ(again.GetInt("Achievement1"), 1);
}

// A damaged backup is moved aside like a damaged main file, so its own name is free again for
// later saves.
TEST(FilePrefsRecovery, MissingFileWithBadBackup) {
    TempDir dir;
    WriteAll(dir / "prefs.json.bak", "");
    Messages m;
    FilePrefs p(dir / "prefs.json", m.Sink());
    ASSERT_EQ(m.list.size(), 1u) << m.All();
    EXPECT_NE(m.list[0].find("is missing, and its backup " + dir / "prefs.json.bak" +
                             " is not valid (the file is empty); kept it as "),
              std::string::npos)
        << m.All();
    EXPECT_TRUE(p.Entries().empty());
    EXPECT_FALSE(Exists(dir / "prefs.json.bak"));
}

TEST(FilePrefsRecovery, NoFilesIsAQuietFirstRun) {
    TempDir dir;
    Messages m;
    FilePrefs p(dir / "prefs.json", m.Sink());
    EXPECT_TRUE(m.list.empty()) << m.All();
    EXPECT_TRUE(p.Entries().empty());
    EXPECT_TRUE(dir.Snapshot().empty());  // loading alone writes nothing
}

// A fixed moment for the names of files moved aside.
constexpr std::time_t kNow = 1798000000;
// Passed to the store as its clock, so that the name it picks for a kept file can be worked out
// beforehand with Stamp(kNow).
std::time_t FixedNow() {
    return kNow;
}

// The name a damaged file is kept under never replaces an existing file.
TEST(FilePrefsRecovery, KeptNameNeverOverwrites) {
    TempDir dir;
    const std::string base = dir / ("prefs.json.corrupt-" + Stamp(kNow));
    WriteAll(base, "sentinel");
    // Takes the plain name and the suffixes -1 to -3, so the first free one is -4. Kept files stay
    // from round to round, so rounds 0, 1 and 2 end at -4, -5 and -6, which is where round + 4
    // comes from.
    for (int n = 1; n <= 3; ++n) WriteAll(base + "-" + std::to_string(n), "sentinel");
    for (int round = 0; round < 3; ++round) {
        WriteAll(dir / "prefs.json", "bad " + std::to_string(round));
        // Taken anew in each round, so that the files kept by earlier rounds count among those
        // that must not change.
        const auto before = dir.Snapshot();
        Messages m;
        FilePrefs p(dir / "prefs.json", m.Sink(), FixedNow);
        ASSERT_EQ(m.list.size(), 1u);
        const auto after = dir.Snapshot();
        const auto added = NewFiles(before, after);
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(added[0], "prefs.json.corrupt-" + Stamp(kNow) + "-" + std::to_string(round + 4));
        EXPECT_EQ(after.at(added[0]), "bad " + std::to_string(round));
        for (const auto& [name, data] : before) {
            if (name != "prefs.json") {
                EXPECT_EQ(after.at(name), data) << name;
            }
        }
    }
}

// If a damaged file cannot be moved aside, it is not written over: nothing is saved this run.
TEST(FilePrefsRecovery, DamagedFileThatCannotBeMovedIsNeverOverwritten) {
    TempDir dir;
    const std::string base = dir / ("prefs.json.corrupt-" + Stamp(kNow));
    WriteAll(base, "x");  // every name it could take
    // With the plain name this makes 1000 taken names, after which the store gives up and says
    // there are too many files.
    for (int n = 1; n < 1000; ++n) WriteAll(base + "-" + std::to_string(n), "x");
    // The comma after 77 is what makes this file invalid.
    WriteAll(dir / "prefs.json", "{\"version\":1,\"ints\":{\"Lvl1SegRecord\":77,}}");
    WriteAll(dir / "prefs.json.bak", kBackup);
    Messages m;
    FilePrefs p(dir / "prefs.json", m.Sink(), FixedNow);
    ASSERT_EQ(m.list.size(), 1u) << m.All();
    EXPECT_NE(m.list[0].find("could not move it aside (too many files"), std::string::npos)
        << m.All();
    EXPECT_NE(m.list[0].find("nothing will be saved this run"), std::string::npos) << m.All();
    ExpectBackupValues(p);
    p.SetInt("Lvl1SegRecord", 5);
    EXPECT_EQ(p.GetInt("Lvl1SegRecord"), 5);  // in memory for this run
    EXPECT_FALSE(p.Save());
    EXPECT_EQ(ReadAll(dir / "prefs.json"), "{\"version\":1,\"ints\":{\"Lvl1SegRecord\":77,}}");
    EXPECT_EQ(ReadAll(dir / "prefs.json.bak"), kBackup);
    EXPECT_FALSE(Exists(dir / "prefs.json.tmp"));
    // The refused set and the refused Save add no message: the one from loading already said that
    // nothing will be saved.
    EXPECT_EQ(m.list.size(), 1u) << m.All();
}

// --- a failing disk ----------------------------------------------------------------------------

// Lowers the file size limit, as a full disk would stop writes (EFBIG instead of ENOSPC).
class FileSizeLimit {
public:
    // Going over this limit raises SIGXFSZ, which by default ends the process. Ignoring the signal
    // first makes the write fail with EFBIG instead. Only the soft limit is lowered, so that the
    // destructor can raise it again without privileges. The limit holds for the whole process, so
    // keep the scope down to the saves that are meant to fail.
    explicit FileSizeLimit(rlim_t bytes) {
        old_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit r = saved_;
        r.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &r);
    }
    // Undone in reverse order: the limit is raised before the signal gets its old handling back.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, old_);
    }

private:
    rlimit saved_{};
    void (*old_)(int);
};

// Lowers the open file limit to the descriptors open now: no file can be opened.
class OpenFileLimit {
public:
    OpenFileLimit() {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        // The limit is one more than the highest descriptor number allowed. With 0, 1 and 2 open,
        // dup returns 3, and a limit of 3 leaves just the numbers already in use, so the next open
        // fails with EMFILE. Descriptors that are open already go on working.
        const int lowest = ::dup(0);  // the lowest free descriptor
        ::close(lowest);
        rlimit r = saved_;
        r.rlim_cur = static_cast<rlim_t>(lowest);
        ::setrlimit(RLIMIT_NOFILE, &r);
    }
    ~OpenFileLimit() { ::setrlimit(RLIMIT_NOFILE, &saved_); }

private:
    rlimit saved_{};
};

TEST(FilePrefsWriteFailure, DiskFullKeepsValueInMemoryAndOldFile) {
    TempDir dir;
    Messages m;
    FilePrefs p(dir / "prefs.json", m.Sink());
    p.SetInt("Lvl1SegRecord", 10);
    // A second set, so that there is a backup as well: the main file holds 11 and the backup 10,
    // and the snapshot covers both.
    p.SetInt("Lvl1SegRecord", 11);
    const auto before = dir.Snapshot();
    {
        FileSizeLimit full(16);
        // Eight sets here and one float below make nine failed saves, which must give a single
        // message. 16 bytes are too few even for the file's braces, version and one value.
        for (int i = 12; i < 20; ++i) p.SetInt("Lvl1SegRecord", i);
        p.SetFloat("MusicVolume", 0.5f);
    }
    EXPECT_EQ(p.GetInt("Lvl1SegRecord"), 19);
    EXPECT_EQ(p.GetFloat("MusicVolume"), 0.5f);
    EXPECT_FALSE(p.Saved());
    EXPECT_EQ(dir.Snapshot(), before);  // old file intact, no temporary left
    ASSERT_EQ(m.list.size(), 1u) << m.All();
    EXPECT_EQ(m.list[0], "prefs: could not save " + dir / "prefs.json" +
                             ": cannot write a temporary file in " + dir.path() +
                             " (File too large); the file on disk is unchanged");
    // Opened after the limit is lifted; it reads the last value that was saved before the disk
    // filled up.
    EXPECT_EQ(FilePrefs(dir / "prefs.json").GetInt("Lvl1SegRecord"), 11);

    // Space again: the next set saves everything, and says so.
    p.SetInt("Achievement1", 1);
    // Setting an unrelated key is enough: the save writes the whole store, so 19 and 0.5 reach the
    // disk along with it.
    EXPECT_TRUE(p.Saved());
    ASSERT_EQ(m.list.size(), 2u) << m.All();
    EXPECT_EQ(m.list[1],
              "prefs: " + dir / "prefs.json" + " is saved again, with every change so far");
    FilePrefs again(dir / "prefs.json");
    EXPECT_EQ(again.GetInt("Lvl1SegRecord"), 19);
    EXPECT_EQ(again.GetFloat("MusicVolume"), 0.5f);
    EXPECT_EQ(again.GetInt("Achievement1"), 1);
}

// Setting the value already held is skipped only while the file holds it: after a failed
// write, the same value set again writes the store.
TEST(FilePrefsWriteFailure, SameValueSetRetriesAfterAFailedWrite) {
    TempDir dir;
    FilePrefs p(dir / "prefs.json", [](const std::string&) {});
    p.SetInt("A", 1);
    p.SetFloat("F", 0.25f);
    {
        FileSizeLimit full(16);
        p.SetInt("A", 2);
    }
    ASSERT_FALSE(p.Saved());
    // Makes sure the disk still holds the old 1, so that finding 2 later can only come from the
    // repeated set.
    ASSERT_EQ(FilePrefs(dir / "prefs.json").GetInt("A"), 1);
    p.SetInt("A", 2);
    EXPECT_TRUE(p.Saved());
    EXPECT_EQ(FilePrefs(dir / "prefs.json").GetInt("A"), 2);
    {
        FileSizeLimit full(16);
        // The same sequence again for floats, which go through a setter of their own.
        p.SetFloat("F", 0.5f);
    }
    ASSERT_FALSE(p.Saved());
    p.SetFloat("F", 0.5f);
    EXPECT_TRUE(p.Saved());
    EXPECT_EQ(FilePrefs(dir / "prefs.json").GetFloat("F"), 0.5f);
}

// Eight sets fail in two ways: five cannot read the file and three cannot write it. One message is
// expected for each way, not one for each set. The files are checked after both scopes have ended,
// because ReadAll needs a free descriptor too.
TEST(FilePrefsWriteFailure, EachDistinctFailureIsReportedOnce) {
    TempDir dir;
    Messages m;
    FilePrefs p(dir / "prefs.json", m.Sink());
    p.SetInt("A", 1);
    const std::string good = ReadAll(dir / "prefs.json");
    {
        // No file descriptor left: the file cannot be read again to merge with.
        OpenFileLimit none;
        for (int i = 2; i < 6; ++i) p.SetInt("A", i);
        // Declared after the descriptor limit and so lifted before it. With both in force the
        // store still stops at reading, which comes before writing, so no new message is due.
        FileSizeLimit full(1);  // reading still fails first: the same failure
        p.SetInt("A", 6);
    }
    {
        FileSizeLimit full(1);
        for (int i = 7; i < 10; ++i) p.SetInt("A", i);
    }
    EXPECT_EQ(ReadAll(dir / "prefs.json"), good);
    ASSERT_EQ(m.list.size(), 2u) << m.All();
    EXPECT_NE(m.list[0].find("cannot read it (Too many open files)"), std::string::npos) << m.All();
    EXPECT_NE(m.list[1].find("(File too large)"), std::string::npos) << m.All();
    EXPECT_EQ(p.GetInt("A"), 9);
    // Save alone writes the pending 9, without another set.
    EXPECT_TRUE(p.Save());
    EXPECT_EQ(FilePrefs(dir / "prefs.json").GetInt("A"), 9);
}

// The store can be opened on a path whose folder does not exist, and looks for the folder again at
// a later save, so creating it is enough to recover.
TEST(FilePrefsWriteFailure, MissingDirectory) {
    TempDir dir;
    const std::string path = dir / "not-there/prefs.json";
    Messages m;
    FilePrefs p(path, m.Sink());
    EXPECT_TRUE(m.list.empty()) << m.All();  // nothing to load is not a problem
    p.SetInt("A", 1);
    p.SetInt("A", 2);
    EXPECT_EQ(p.GetInt("A"), 2);
    ASSERT_EQ(m.list.size(), 1u) << m.All();
    EXPECT_EQ(m.list[0], "prefs: could not save " + path + ": cannot open the directory " +
                             dir / "not-there" + " (No such file or directory)");
    // Once the directory exists, saving works.
    std::filesystem::create_directory(dir / "not-there");
    p.SetInt("A", 3);
    EXPECT_TRUE(p.Saved());
    EXPECT_EQ(FilePrefs(path).GetInt("A"), 3);
}

TEST(FilePrefsWriteFailure, ReadOnlyDirectory) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write to a read-only directory";
    TempDir dir;
    Messages m;
    FilePrefs p(dir / "prefs.json", m.Sink());
    p.SetInt("A", 1);
    const std::string good = ReadAll(dir / "prefs.json");
    // Without write permission on the folder no file can be created or renamed in it, though those
    // inside can still be opened.
    std::filesystem::permissions(
        dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    p.SetInt("A", 2);
    p.SetInt("A", 3);
    // Given back before the checks, so that a failed assertion cannot leave a folder that TempDir
    // is unable to empty.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(p.GetInt("A"), 3);
    EXPECT_EQ(ReadAll(dir / "prefs.json"), good);
    ASSERT_EQ(m.list.size(), 1u) << m.All();
    EXPECT_NE(m.list[0].find("Permission denied"), std::string::npos) << m.All();
}

TEST(FilePrefsWriteFailure, TooLargeToSave) {
    TempDir dir;
    Messages m;
    FilePrefs p(dir / "prefs.json", m.Sink());
    p.SetInt("Small", 1);
    const std::string good = ReadAll(dir / "prefs.json");
    // The key alone is as long as the limit, so the quotes and braces around it already push the
    // file over.
    const std::string bigKey(FilePrefs::kMaxFileBytes, 'k');
    p.SetInt(bigKey, 1);
    p.SetInt(bigKey, 2);
    EXPECT_EQ(p.GetInt(bigKey), 2);
    EXPECT_EQ(ReadAll(dir / "prefs.json"), good);
    ASSERT_EQ(m.list.size(), 1u) << m.All();
    EXPECT_NE(m.list[0].find("over the limit of 1048576; the file on disk is unchanged"),
              std::string::npos)
        << m.All();
}

}  // namespace

namespace {

// --- links and files that cannot be read -------------------------------------------------------

// A link to nowhere in the file's place is no file: the backup loads, and the first save keeps
// that backup as it was rather than turning it into a second link to nowhere.
TEST(FilePrefsRecovery, DanglingLinkKeepsTheBackup) {
    TempDir dir;
    std::filesystem::create_symlink(dir / "gone.json", dir / "prefs.json");
    WriteAll(dir / "prefs.json.bak", kBackup);
    Messages m;
    FilePrefs p(dir / "prefs.json", m.Sink());
    ExpectBackupValues(p);
    p.SetInt("Lvl1SegRecord", 40);
    EXPECT_TRUE(p.Saved());
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "prefs.json.bak"));
    EXPECT_EQ(ReadAll(dir / "prefs.json.bak"), kBackup);
    p.SetInt("Lvl1SegRecord", 41);  // a second save keeps the first one as the backup
    // Opens the backup as a main file of its own, which also shows that it is well formed.
    EXPECT_EQ(FilePrefs(dir / "prefs.json.bak").GetInt("Lvl1SegRecord"), 40);
    EXPECT_EQ(FilePrefs(dir / "prefs.json").GetInt("Lvl1SegRecord"), 41);
}

// A prefs.json that links to a file elsewhere is read through the link. The backup is a copy in
// the save folder, never a second name for the link's target, and the target is never written:
// the first save puts a file of the folder's own in the link's place.
TEST(FilePrefsRecovery, ALinkedFileIsBackedUpAsACopyOfTheFoldersOwn) {
    // Two folders, so that the link leads out of the save folder. Both have the same parent, so
    // inode numbers can be compared between them.
    TempDir dir, elsewhere;
    const std::string target = elsewhere / "target.json";
    WriteAll(target, kGood);
    std::filesystem::create_symlink(target, dir / "prefs.json");
    Messages m;
    FilePrefs p(dir / "prefs.json", m.Sink());
    EXPECT_TRUE(m.list.empty()) << m.All();
    EXPECT_EQ(p.GetInt("Lvl1SegRecord"), 12);
    p.SetInt("Lvl1SegRecord", 13);
    ASSERT_TRUE(p.Saved()) << m.All();
    // lstat does not follow links, so a regular file here means that the backup is no symbolic
    // link. Its inode differs from the target's, and the target has a link count of 1, so it is no
    // hard link either: the backup has to be a copy.
    struct stat bak {
    }, linked{};
    ASSERT_EQ(::lstat((dir / "prefs.json.bak").c_str(), &bak), 0);
    ASSERT_EQ(::stat(target.c_str(), &linked), 0);
    EXPECT_TRUE(S_ISREG(bak.st_mode));
    EXPECT_NE(bak.st_ino, linked.st_ino);
    EXPECT_EQ(linked.st_nlink, 1u);
    EXPECT_EQ(ReadAll(dir / "prefs.json.bak"), kGood);
    EXPECT_EQ(ReadAll(target), kGood);
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "prefs.json"));
    EXPECT_EQ(FilePrefs(dir / "prefs.json").GetInt("Lvl1SegRecord"), 13);
    EXPECT_TRUE(m.list.empty()) << m.All();
}

// What a store opened over an unreadable prefs.json did wrong; empty when it said "cannot
// read", left the file where it was, loaded the backup and saved nothing over either.
std::string LeftAlone(const TempDir& dir, const std::string& problem) {
    // Answers with text instead of using the test macros because it also runs in a child process,
    // whose recorded failures would not reach the parent. The child prints the text and turns it
    // into an exit code.
    const auto before = dir.Snapshot();
    Messages m;
    FilePrefs p(dir / "prefs.json", m.Sink());
    const std::string said = "prefs: cannot read " + dir / "prefs.json" + " (" + problem +
                             "); left it where it is and loaded the backup " +
                             dir / "prefs.json.bak" + "; nothing will be saved this run";
    // Comparing the whole list checks the wording and that there was exactly one message.
    if (m.list != std::vector<std::string>{said}) return "said:\n" + m.All() + "not: " + said;
    if (p.GetInt("Lvl2Unlocked") != 1) return "the backup was not loaded";
    p.SetInt("Lvl1SegRecord", 5);
    if (p.Save() || p.GetInt("Lvl1SegRecord") != 5) return "saved, or lost the value in memory";
    // A file that cannot be opened reads as "<missing>" in both snapshots, so for such a file this
    // compares its presence and not its bytes.
    if (dir.Snapshot() != before) return "the files changed";
    // Exists does not follow links, so a link that loops still counts as present.
    if (!Exists(dir / "prefs.json")) return "prefs.json moved";
    return "";
}

TEST(FilePrefsRecovery, LoopOfLinksIsLeftWhereItIs) {
    TempDir dir;
    // The target is relative to the link's own folder, so the link points at itself and opening it
    // fails with ELOOP.
    std::filesystem::create_symlink("prefs.json", dir / "prefs.json");
    WriteAll(dir / "prefs.json.bak", kBackup);
    EXPECT_EQ(LeftAlone(dir, "Too many levels of symbolic links"), "");
}

TEST(FilePrefsRecovery, FileWithoutReadPermissionIsLeftWhereItIs) {
    TempDir dir;
    WriteAll(dir / "prefs.json", kGood);
    WriteAll(dir / "prefs.json.bak", kBackup);
    std::filesystem::permissions(dir / "prefs.json", std::filesystem::perms::none);
    if (::geteuid() != 0) {
        EXPECT_EQ(LeftAlone(dir, "Permission denied"), "");
        return;
    }
    // Root reads anything: the store is opened by an unprivileged child instead.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    // mkdtemp makes the folder for its owner alone, so it was opened to everyone above, and the
    // file's own mode is what stops the child. The group is changed before the user, as the right
    // to do so goes with root. _Exit skips destructors, so the child does not delete the parent's
    // folder. Exit code 3 means that the privileges could not be dropped, 1 that LeftAlone found
    // something wrong.
    EXPECT_EXIT(
        {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(3);
            const std::string wrong = LeftAlone(dir, "Permission denied");
            std::fputs(wrong.c_str(), stderr);
            std::_Exit(wrong.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // Root can read the bytes in spite of the mode, so the parent checks here what the child could
    // not see.
    EXPECT_EQ(ReadAll(dir / "prefs.json"), kGood);
}

}  // namespace
