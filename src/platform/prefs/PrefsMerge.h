#pragma once
// How a store combines what it holds with what another copy of the game saved to the same place
// meanwhile (a second process on the file, a second browser tab on the storage). The store knows
// nothing of the keys: the game gives a table of rules, one line per key or family of keys, and
// every key without a line takes the latest write.
//
// The merge is three-way. `base` is what the place held when this store last wrote it (or read
// it at load); `ours` is the store's memory; `changed`, the keys this store set since it last
// wrote; `theirs` is what the place holds now. For each key (a pair's two keys together):
//  * not set here since the last write: theirs is taken;
//  * unchanged there (theirs == base): ours is taken;
//  * changed on both sides: the rule decides. Latest: ours (this write is the latest); Larger:
//    the larger value; LargerPair: the larger pair, compared first key first, both keys taken
//    from the same side.
// A key missing on one side takes the other side's value: nothing is ever deleted.
//
// A pair is set one key at a time, the first key first, and each set is written, so the first
// write holds a pair that is half new: it is written (and held) with its second key at 0, so that
// a reader never finds a pair better than the one set. When the other side changed the pair too,
// a set of the first key alone is compared on that key alone. If theirs wins (or ties), theirs is
// saved, but the memory keeps our half-set pair (`held`) so that the set of the second key, which
// must then be written even if it sets the value held, completes our pair and compares it whole.
// The base stays where it was whenever theirs won, so that comparison is with their pair and not
// taken as our own change.
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prefs/PrefsFormat.h"

namespace platform::prefs_merge {

enum class Keep {
    Latest,      // the value of the latest write
    Larger,      // the larger value (flags that only go 0 -> 1, counts that only grow)
    LargerPair,  // the larger (key, second) pair, e.g. a best time in seconds and fractions
};

// A key, or a family of keys where '#' stands for a number in decimal ("Level#Best" is
// "Level1Best", "Level12Best", ...). For LargerPair, `second` names the pair's other key with the
// same number; `key` is compared first.
struct Rule {
    std::string_view key;
    Keep keep = Keep::Latest;
    std::string_view second = {};
};

// A table of rules. The strings must outlive it (the game's table is static).
class Policy {
public:
    Policy() = default;
    explicit Policy(std::span<const Rule> rules) : rules_(rules.begin(), rules.end()) {}

    // The keys merged together with `key` (itself first for a single key; the pair in its order)
    // and how.
    struct Family {
        Keep keep = Keep::Latest;
        std::vector<std::string> keys;
    };
    Family FamilyOf(std::string_view key) const;

private:
    std::vector<Rule> rules_;
};

using Keys = std::set<std::string, std::less<>>;

struct Merged {
    prefs_format::Values saved;   // what to write to the place
    prefs_format::Values memory;  // what the store holds once it is written
    bool held = false;            // memory keeps a half-set pair that saved does not
};

// `ours` merged with `theirs` against `base` (see above). `base` is updated to the base of the
// next merge, for when `saved` has been written to the place.
Merged Merge(const Policy& policy, prefs_format::Values& base, const prefs_format::Values& ours,
             const Keys& changed, const prefs_format::Values& theirs);

}  // namespace platform::prefs_merge
