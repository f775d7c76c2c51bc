// The crash test: a child process sets values in a loop and tells the parent, through a pipe,
// each set that has returned; the parent kills it with SIGKILL at a random moment, then checks the
// file loads cleanly and holds every value whose set had returned. Hundreds of times, for the
// file store and for the game's store over it (whose sets here are never a burst: each changes
// another key than the one before). The parent waits for a drawn number of returned sets before
// its kill, so the kills land among the sets whatever the speed of the machine and its disk (a
// draw of none kills during loading, or not).
//
// PREFS_CRASH_KILLS (default 300) and PREFS_CRASH_SEED (default 20261223) change the run;
// PREFS_TEST_DIR puts the file elsewhere than tmpfs (e.g. on the real disk).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "platform/prefs/FilePrefs.h"
#include "platform/prefs/WriteBehindPrefs.h"
#include "prefs/PrefsTestUtil.h"

namespace {

using platform::FilePrefs;
using prefs_test::Messages;
using prefs_test::TempDir;

// Set number n (1, 2, 3...) writes n to key n % kKeys: ints, and one float key (exact up to
// 2^24, far beyond what a run reaches).
constexpr int kKeys = 6;
const std::array<std::string, kKeys> kNames = {"Lvl1SegRecord", "Lvl1MsRecord", "Achievement1",
                                               "Language",      "Tutorial",     "MusicVolume"};
bool IsFloat(int k) {
    return k == kKeys - 1;
}

// The sequence number each key holds (0 when absent).
std::array<std::uint32_t, kKeys> Held(const platform::PrefStore& p) {
    std::array<std::uint32_t, kKeys> out{};
    for (int k = 0; k < kKeys; ++k) {
        out[k] = IsFloat(k) ? static_cast<std::uint32_t>(p.GetFloat(kNames[k]))
                            : static_cast<std::uint32_t>(p.GetInt(kNames[k]));
    }
    return out;
}

template <class Store>
[[noreturn]] void Child(const std::string& path, int ackFd) {
    Store p(path, [](const std::string&) {});
    std::uint32_t n = 0;
    for (std::uint32_t v : Held(p)) n = std::max(n, v);
    for (int i = 0; i < 1000000; ++i) {  // bounded; the parent kills it long before
        ++n;
        const int k = static_cast<int>(n % kKeys);
        if (IsFloat(k)) {
            p.SetFloat(kNames[k], static_cast<float>(n));
        } else {
            p.SetInt(kNames[k], static_cast<std::int32_t>(n));
        }
        // The set has returned: tell the parent.
        if (::write(ackFd, &n, sizeof n) != sizeof n) break;
    }
    ::_exit(0);
}

class PrefsCrash : public ::testing::TestWithParam<bool> {};  // true: the write-behind store

TEST_P(PrefsCrash, SigkillAtRandomMomentsLosesNothingThatReturned) {
    const int kills = prefs_test::EnvInt("PREFS_CRASH_KILLS", 300);
    const unsigned seed = static_cast<unsigned>(prefs_test::EnvInt("PREFS_CRASH_SEED", 20261223));
    std::mt19937 rng(seed);
    TempDir dir;
    const std::string path = dir / "prefs.json";

    std::array<std::uint32_t, kKeys> model{};  // what the file must hold, at least
    std::uint32_t last = 0;                    // the highest set known to be on disk
    long totalAcks = 0;
    int killedMidRun = 0;
    const auto start = std::chrono::steady_clock::now();

    for (int round = 0; round < kills; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            if (GetParam()) Child<platform::WriteBehindPrefs>(path, fds[1]);
            Child<FilePrefs>(path, fds[1]);
        }
        ::close(fds[1]);
        // Every set that returned, in order.
        std::uint32_t acked = last;
        auto readAck = [&]() {
            std::uint32_t n;
            if (::read(fds[0], &n, sizeof n) != sizeof n) return false;
            EXPECT_EQ(n, acked + 1) << "round " << round;
            acked = n;
            model[n % kKeys] = n;
            ++totalAcks;
            return true;
        };
        const int waitFor = static_cast<int>(rng() % 4);
        for (int i = 0; i < waitFor; ++i) ASSERT_TRUE(readAck()) << "round " << round;
        // Somewhere in the next set, or a few sets later.
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 400));
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;
        while (readAck()) {
        }
        ASSERT_FALSE(HasFailure()) << "round " << round;
        ::close(fds[0]);
        if (acked > last) ++killedMidRun;

        Messages m;
        FilePrefs p(path, m.Sink());
        ASSERT_TRUE(m.list.empty()) << "round " << round << ":\n" << m.All();
        const auto held = Held(p);
        // The one set in flight when the kill came may or may not have landed.
        const std::uint32_t inFlight = acked + 1;
        for (int k = 0; k < kKeys; ++k) {
            const bool ok = held[k] == model[k] ||
                            (static_cast<int>(inFlight % kKeys) == k && held[k] == inFlight);
            ASSERT_TRUE(ok) << "round " << round << " key " << kNames[k] << " holds " << held[k]
                            << ", expected " << model[k] << " (last returned set " << acked << ")";
        }
        for (int k = 0; k < kKeys; ++k) model[k] = held[k];
        last = std::max(acked, held[inFlight % kKeys] == inFlight ? inFlight : 0u);
        // Nothing was ever moved aside.
        for (const auto& [name, data] : dir.Snapshot())
            ASSERT_EQ(name.find("corrupt"), std::string::npos) << name;
    }
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("[ crash    ] %d kills (seed %u), %d mid-run, %ld sets returned, %.2f s\n", kills,
                seed, killedMidRun, totalAcks, secs);
}

INSTANTIATE_TEST_SUITE_P(Stores, PrefsCrash, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "WriteBehindPrefs" : "FilePrefs");
});

}  // namespace
