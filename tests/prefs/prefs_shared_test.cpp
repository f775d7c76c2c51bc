// Two copies of the game on one save: two child processes set their own keys (settings, flags,
// counters) and raise one shared record pair, as many times each, while the parent reads the file
// in a loop. Every value each child set is in the file at the end, the record is the better pair,
// and every read of the file found it whole and valid, with no value going back.
//
// PREFS_SHARED_SETS (default 3000) sets per child; PREFS_TEST_DIR puts the file elsewhere than
// tmpfs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/prefs/FilePrefs.h"
#include "platform/prefs/PrefsFormat.h"
#include "platform/prefs/PrefsMerge.h"
#include "platform/prefs/WriteBehindPrefs.h"
#include "prefs/PrefsTestUtil.h"

namespace {

namespace fmt = platform::prefs_format;
using platform::prefs_merge::Keep;
using platform::prefs_merge::Rule;
using prefs_test::TempDir;

constexpr Rule kSharedRules[] = {
    {"Flag#", Keep::Larger},
    {"Best#", Keep::LargerPair, "Best#Part"},
};

constexpr int kSlots = 4;  // keys of each kind per child

std::string Key(int child, const char* kind, int slot) {
    return "C" + std::to_string(child) + kind + std::to_string(slot);
}

// Set n of child c (n from 1): a counter, a setting (float) or a flag of its own, or the shared
// record pair (n, c), first key first, when it beats the record the child knows.
template <class Store>
void SetNumber(Store& p, int child, int n) {
    const int slot = n % kSlots;
    switch (n % 4) {
        case 0:
            p.SetInt(Key(child, "Count", slot), n);
            break;
        case 1:
            p.SetFloat(Key(child, "Volume", slot), static_cast<float>(n));
            break;
        case 2:
            p.SetInt("Flag" + std::to_string(child * 100 + slot), 1);
            break;
        default:
            if (std::pair(n, child) > std::pair(p.GetInt("Best1"), p.GetInt("Best1Part"))) {
                p.SetInt("Best1", n);
                p.SetInt("Best1Part", child);
            }
    }
}

template <class Store>
[[noreturn]] void Child(const std::string& path, int child, int sets, int startFd) {
    char go;
    if (::read(startFd, &go, 1) != 1) ::_exit(3);
    bool told = false;
    const auto tell = [&](const std::string& m) {
        told = true;
        std::fprintf(stderr, "child %d: %s\n", child, m.c_str());
    };
    const platform::prefs_merge::Policy rules(kSharedRules);
    std::unique_ptr<Store> store;
    if constexpr (std::is_same_v<Store, platform::FilePrefs>)
        store = std::make_unique<Store>(path, tell, platform::FilePrefs::WallClock{}, rules);
    else
        store = std::make_unique<Store>(path, tell, rules);
    Store& p = *store;
    for (int n = 1; n <= sets; ++n) SetNumber(p, child, n);
    store.reset();  // the write-behind store writes what is left
    ::_exit(told ? 1 : 0);
}

// What child c's sets leave at the end, key by key (the record aside).
std::map<std::string, fmt::Value> Final(int child, int sets) {
    std::map<std::string, fmt::Value> out;
    for (int n = 1; n <= sets; ++n) {
        const int slot = n % kSlots;
        if (n % 4 == 0) out[Key(child, "Count", slot)] = n;
        if (n % 4 == 1) out[Key(child, "Volume", slot)] = static_cast<float>(n);
        if (n % 4 == 2) out["Flag" + std::to_string(child * 100 + slot)] = 1;
    }
    return out;
}

double Number(const fmt::Value& v) {
    if (const auto* i = std::get_if<std::int32_t>(&v)) return *i;
    return std::get<float>(v);
}

class PrefsShared : public ::testing::TestWithParam<bool> {};  // true: the write-behind store

TEST_P(PrefsShared, TwoProcessesOnOneSaveKeepEveryValueAndReadersSeeOnlyWholeFiles) {
    const int sets = prefs_test::EnvInt("PREFS_SHARED_SETS", 3000);
    TempDir dir;
    const std::string path = dir / "prefs.json";
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    pid_t pids[2];
    for (int c = 0; c < 2; ++c) {
        pids[c] = ::fork();
        ASSERT_GE(pids[c], 0);
        if (pids[c] == 0) {
            ::close(start[1]);
            if (GetParam()) Child<platform::WriteBehindPrefs>(path, c, sets, start[0]);
            Child<platform::FilePrefs>(path, c, sets, start[0]);
        }
    }
    ::close(start[0]);
    ASSERT_EQ(::write(start[1], "gg", 2), 2);  // both start together
    ::close(start[1]);

    // Read the file while they write: whole, valid, and no value ever lower than before (every
    // key here only grows, the record as a pair).
    long reads = 0;
    std::map<std::string, double> seen;
    std::pair<std::int32_t, std::int32_t> record;
    const auto startAt = std::chrono::steady_clock::now();
    int running = 2;
    int status[2] = {0, 0};
    while (running > 0) {
        std::ifstream in(path, std::ios::binary);
        if (in) {  // (not before the first save)
            const std::string text(std::istreambuf_iterator<char>(in), {});
            ++reads;
            fmt::ParseResult r = fmt::Parse(text);
            ASSERT_TRUE(r.ok) << "read " << reads << " (" << text.size() << " bytes): " << r.error;
            // The record as a pair: never a better time than a child set, so never back either.
            const std::pair now = {fmt::ValueOf<std::int32_t>(r.values, "Best1"),
                                   fmt::ValueOf<std::int32_t>(r.values, "Best1Part")};
            ASSERT_GE(now, record) << "the record went back at read " << reads;
            record = now;
            for (const auto& [k, v] : r.values) {
                if (k == "Best1Part") continue;
                const double now = Number(v);
                auto [it, fresh] = seen.emplace(k, now);
                if (!fresh) {
                    ASSERT_GE(now, it->second) << k << " went back at read " << reads;
                    it->second = now;
                }
            }
        }
        for (int c = 0; c < 2; ++c) {
            if (pids[c] > 0 && ::waitpid(pids[c], &status[c], WNOHANG) == pids[c]) {
                pids[c] = 0;
                --running;
            }
        }
    }
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - startAt).count();
    for (int c = 0; c < 2; ++c)
        ASSERT_TRUE(WIFEXITED(status[c]) && WEXITSTATUS(status[c]) == 0) << "child " << c;

    platform::FilePrefs after(path);
    for (int c = 0; c < 2; ++c) {
        for (const auto& [key, value] : Final(c, sets)) {
            const auto it = after.Entries().find(key);
            ASSERT_NE(it, after.Entries().end()) << key << " was lost";
            EXPECT_TRUE(fmt::SameValue(it->second, value))
                << key << " holds " << Number(it->second) << ", set to " << Number(value);
        }
    }
    // The last record either child sets is the last n with n % 4 == 3; child 1's pair is larger.
    const int last = sets - ((sets - 3) % 4 + 4) % 4;
    EXPECT_EQ(after.GetInt("Best1"), last);
    EXPECT_EQ(after.GetInt("Best1Part"), 1);
    std::printf("[ shared   ] 2 x %d sets in %.2f s, %ld reads of the file, all valid\n", sets,
                secs, reads);
}

INSTANTIATE_TEST_SUITE_P(Stores, PrefsShared, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "WriteBehindPrefs" : "FilePrefs");
});

}  // namespace
