#include "platform/prefs/PrefsMerge.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>

namespace platform::prefs_merge {

namespace fmt = prefs_format;

namespace {

// The digits that '#' stands for in `pattern` to give `key`; nothing when `key` is not of the
// pattern. A pattern without '#' matches only itself (and gives "").
std::optional<std::string_view> Match(std::string_view pattern, std::string_view key) {
    const std::size_t hash = pattern.find('#');
    if (hash == std::string_view::npos) {
        if (pattern == key) return std::string_view();
        return std::nullopt;
    }
    const std::string_view head = pattern.substr(0, hash), tail = pattern.substr(hash + 1);
    if (key.size() <= head.size() + tail.size() || !key.starts_with(head) || !key.ends_with(tail))
        return std::nullopt;
    const std::string_view digits = key.substr(head.size(), key.size() - head.size() - tail.size());
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return digits;
}

std::string Fill(std::string_view pattern, std::string_view digits) {
    std::string out(pattern);
    if (const std::size_t hash = out.find('#'); hash != std::string::npos)
        out.replace(hash, 1, digits);
    return out;
}

using Side = std::vector<std::optional<fmt::Value>>;

Side Of(const fmt::Values& values, const std::vector<std::string>& keys) {
    Side out;
    for (const std::string& k : keys) {
        const auto it = values.find(k);
        out.push_back(it == values.end() ? std::nullopt : std::optional(it->second));
    }
    return out;
}

bool Same(const Side& a, const Side& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].has_value() != b[i].has_value()) return false;
        if (a[i] && !fmt::SameValue(*a[i], *b[i])) return false;
    }
    return true;
}

// `first`, with what it lacks taken from `other`.
Side Over(const Side& first, const Side& other) {
    Side out = first;
    for (std::size_t i = 0; i < out.size(); ++i)
        if (!out[i]) out[i] = other[i];
    return out;
}

// The larger of two values of one type; ours when the types differ (nothing to compare).
Side Larger(const Side& ours, const Side& theirs) {
    const auto& o = ours[0];
    const auto& t = theirs[0];
    if (!o || !t || o->index() != t->index()) return Over(ours, theirs);
    const bool oursLarger = std::holds_alternative<std::int32_t>(*o)
                                ? std::get<std::int32_t>(*o) >= std::get<std::int32_t>(*t)
                                : std::get<float>(*o) >= std::get<float>(*t);
    return oursLarger ? ours : theirs;
}

// A pair as the game reads it: whole numbers, a missing key (or a float) reading 0.
std::pair<std::int32_t, std::int32_t> PairOf(const Side& s) {
    const auto whole = [](const std::optional<fmt::Value>& v) {
        const std::int32_t* i = v ? std::get_if<std::int32_t>(&*v) : nullptr;
        return i ? *i : 0;
    };
    return {whole(s[0]), whole(s[1])};
}

// The winning pair whole: a key it lacks is written as 0, never taken from the other pair.
Side Whole(const Side& winner, const Side& loser) {
    Side out = winner;
    for (std::size_t i = 0; i < out.size(); ++i)
        if (!out[i] && loser[i]) out[i] = fmt::Value(std::int32_t{0});
    return out;
}

void Put(fmt::Values& values, const std::vector<std::string>& keys, const Side& side) {
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (side[i]) values.insert_or_assign(keys[i], *side[i]);
}

}  // namespace

Policy::Family Policy::FamilyOf(std::string_view key) const {
    for (const Rule& r : rules_) {
        if (const auto n = Match(r.key, key)) {
            Family f{r.keep, {std::string(key)}};
            if (r.keep == Keep::LargerPair) f.keys.push_back(Fill(r.second, *n));
            return f;
        }
        if (r.keep != Keep::LargerPair) continue;
        if (const auto n = Match(r.second, key))
            return {r.keep, {Fill(r.key, *n), std::string(key)}};
    }
    return {Keep::Latest, {std::string(key)}};
}

Merged Merge(const Policy& policy, fmt::Values& base, const fmt::Values& ours, const Keys& changed,
             const fmt::Values& theirs) {
    Merged out{ours, ours, false};
    fmt::Values nextBase = base;
    Keys done;
    const auto merge = [&](const std::string& key) {
        if (done.contains(key)) return;
        const Policy::Family f = policy.FamilyOf(key);
        done.insert(f.keys.begin(), f.keys.end());
        const Side b = Of(base, f.keys), o = Of(ours, f.keys), t = Of(theirs, f.keys);
        const auto set = [&](std::size_t i) { return changed.contains(f.keys[i]); };
        Side pick;
        bool ownWrite = true;  // the result is this store's own: the next base
        bool hold = false;     // the memory keeps ours
        if (!set(0) && !(f.keys.size() > 1 && set(1))) {
            pick = Over(t, o);
        } else if (Same(t, b)) {
            pick = Over(o, t);
        } else if (f.keep == Keep::Larger && f.keys.size() == 1) {
            pick = Larger(o, t);
        } else if (f.keep == Keep::LargerPair) {
            const auto [os, ot] = PairOf(o);
            const auto [ts, tt] = PairOf(t);
            const bool half = !set(1);  // the second key is still to be set
            ownWrite = half ? os > ts : std::pair(os, ot) > std::pair(ts, tt);
            hold = half && !ownWrite;
            pick = ownWrite ? Whole(o, t) : Whole(t, o);
        } else {
            pick = Over(o, t);
        }
        // Our pair with only its first key set yet goes out with its second at 0: another copy
        // may read it before the second is set, and must never find a better time than the run's.
        if (f.keep == Keep::LargerPair && set(0) && !set(1) && ownWrite)
            pick[1] = fmt::Value(std::int32_t{0});
        Put(out.saved, f.keys, pick);
        if (hold) {
            out.held = true;
        } else {
            Put(out.memory, f.keys, pick);
        }
        if (ownWrite) Put(nextBase, f.keys, pick);
    };
    for (const auto& entry : ours) merge(entry.first);
    for (const auto& entry : theirs) merge(entry.first);
    base = std::move(nextBase);
    return out;
}

}  // namespace platform::prefs_merge
