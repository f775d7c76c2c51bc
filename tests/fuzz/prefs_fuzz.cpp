// libFuzzer target for the preference-file loader: the input is the content of the file.
// Run: tools/fuzz.sh prefs SECONDS.
//
// Checks, for any bytes:
//  * the parser never crashes; what it accepts serializes to text it reads back the same, and
//    that text serializes byte for byte the same again;
//  * FilePrefs given these bytes as its file (and, separately, as its backup with no file) never
//    crashes, reports at most one message, loads exactly what the parser accepts, and moves a
//    file it rejects aside with every byte kept;
//  * after loading, a set writes a file that a new FilePrefs loads back equal, without a report.
#include <dirent.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/prefs/FilePrefs.h"
#include "platform/prefs/PrefsFormat.h"

namespace {

namespace fmt = platform::prefs_format;
using platform::FilePrefs;

[[noreturn]] void Die(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "prefs_fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

#define CHECK(cond, ...)                                                     \
    do {                                                                     \
        if (!(cond)) Die("check failed: " #cond __VA_OPT__(, ) __VA_ARGS__); \
    } while (0)

bool Equal(const fmt::Values& a, const fmt::Values& b) {
    if (a.size() != b.size()) return false;
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
        if (ia->first != ib->first || !fmt::SameValue(ia->second, ib->second)) return false;
    return true;
}

std::string g_dir;

void RemoveDir() {
    if (g_dir.empty()) return;
    if (DIR* d = ::opendir(g_dir.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..") ::unlink((g_dir + "/" + n).c_str());
        }
        ::closedir(d);
    }
    ::rmdir(g_dir.c_str());
}

const std::string& Dir() {
    if (g_dir.empty()) {
        std::string t = (::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
        t += "/lanedash-prefs-fuzz-XXXXXX";
        if (!::mkdtemp(t.data())) Die("mkdtemp failed");
        g_dir = t;
        std::atexit(RemoveDir);
    }
    return g_dir;
}

std::vector<std::string> Files() {
    std::vector<std::string> out;
    if (DIR* d = ::opendir(Dir().c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..") out.push_back(n);
        }
        ::closedir(d);
    }
    return out;
}

void Clear() {
    for (const auto& n : Files()) ::unlink((Dir() + "/" + n).c_str());
}

void Put(const std::string& name, std::string_view data) {
    std::ofstream out(Dir() + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out) Die("cannot write a file", name);
}

std::string Get(const std::string& name) {
    std::ifstream in(Dir() + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The one file whose name starts with `prefix`, which must exist.
std::string TheFile(const std::string& prefix) {
    std::string found;
    for (const auto& n : Files()) {
        if (n.rfind(prefix, 0) == 0) {
            CHECK(found.empty(), "two files start with " + prefix);
            found = n;
        }
    }
    CHECK(!found.empty(), "no file starts with " + prefix);
    return found;
}

void CheckFormat(const fmt::ParseResult& r) {
    if (!r.ok) {
        CHECK(!r.error.empty());
        CHECK(r.values.empty());
        return;
    }
    const std::string once = fmt::Serialize(r.values);
    const fmt::ParseResult again = fmt::Parse(once);
    CHECK(again.ok, again.error + "\n" + once);
    CHECK(Equal(r.values, again.values), once);
    CHECK(fmt::Serialize(again.values) == once, once);
}

// After loading: set values that differ from what is there (one of them changing the type of a
// loaded key), and read the file back.
void CheckSetRoundTrips(FilePrefs& p, const std::string& path) {
    const std::int32_t old = p.GetInt("#fuzz");
    p.SetInt("#fuzz", old == INT32_MAX ? 0 : old + 1);
    if (!p.Entries().empty()) {
        const std::string first = p.Entries().begin()->first;
        if (std::holds_alternative<float>(p.Entries().begin()->second)) {
            p.SetInt(first, 3);
        } else {
            p.SetFloat(first, 0.75f);
        }
    }
    CHECK(p.Saved());
    std::vector<std::string> messages;
    FilePrefs q(path, [&](const std::string& m) { messages.push_back(m); });
    CHECK(messages.empty(), messages.empty() ? "" : messages[0]);
    CHECK(Equal(p.Entries(), q.Entries()), Get("prefs.json"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const fmt::ParseResult parsed = fmt::Parse(text);
    CheckFormat(parsed);

    const std::string path = Dir() + "/prefs.json";
    std::vector<std::string> messages;
    const auto sink = [&](const std::string& m) { messages.push_back(m); };

    // 1. The bytes as the file, with a good backup beside it.
    Clear();
    Put("prefs.json", text);
    Put("prefs.json.bak", "{\"version\":1,\"ints\":{\"FromBackup\":7}}");
    {
        FilePrefs p(path, sink);
        CHECK(messages.size() <= 1);
        if (parsed.ok) {
            CHECK(messages.empty(), messages[0]);
            CHECK(Equal(p.Entries(), parsed.values));
        } else {
            CHECK(messages.size() == 1);
            CHECK(messages[0].find(path) != std::string::npos, messages[0]);
            CHECK(messages[0].find("loaded the backup") != std::string::npos, messages[0]);
            CHECK(p.GetInt("FromBackup") == 7 && p.Entries().size() == 1);
            CHECK(Get(TheFile("prefs.json.corrupt-")) == text, "the kept file differs");
        }
        CheckSetRoundTrips(p, path);
    }

    // 2. The bytes as the backup, with no file.
    Clear();
    Put("prefs.json.bak", text);
    messages.clear();
    {
        FilePrefs p(path, sink);
        CHECK(messages.size() == 1);
        if (parsed.ok) {
            CHECK(messages[0].find("loaded the backup") != std::string::npos, messages[0]);
            CHECK(Equal(p.Entries(), parsed.values));
        } else {
            CHECK(p.Entries().empty());
            CHECK(Get(TheFile("prefs.json.bak.corrupt-")) == text, "the kept backup differs");
        }
        CheckSetRoundTrips(p, path);
    }
    return 0;
}
