/*
 * Wraps a JSON value with its path and file name, and turns a wrong type, an unknown key or an
 * out-of-range number into a LoadError. Reading starts at a root Node with an empty path, steps
 * down with Child and At, which extend the path, and ends at a typed read such as Number or Text.
 * Typed reads check the type before the value, and faults leave through Fail. A Node borrows both
 * the JSON and the file name, so they must outlive it.
 */
#pragma once
// Reading a sound description. Every read goes through a Node that knows its path, so any fault
// can name the exact field.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/audio/Synth.h"
#include "platform/core/Content.h"

namespace platform::synth {

struct Range {
    double lo, hi;
    bool loOpen = false;  // lo itself is refused
    bool hiOpen = false;
};

// %g keeps messages short: 0.5 prints as 0.5, not 0.500000. It holds six significant digits, so
// the upper bound of kSeed reads 4.29497e+09.
inline std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

class Node {
public:
    Node(const Json& j, std::string path, const std::string& file)
        : j_(&j), path_(std::move(path)), file_(&file) {}

    const Json& json() const { return *j_; }

    [[noreturn]] void Fail(const std::string& why) const {
        throw LoadError(*file_ + ": " + (path_.empty() ? "" : path_ + ": ") + why);
    }

    bool Has(const char* key) const { return j_->contains(key); }

    Node Child(const char* key) const {
        const std::string path = path_.empty() ? key : path_ + "." + key;
        auto it = j_->find(key);
        // Fails under the child's path, so the message names the absent field and not its parent.
        // A value that is no object also gives end() and reads as missing.
        if (it == j_->end()) Node(*j_, path, *file_).Fail("missing");
        return Node(*it, path, *file_);
    }

    // Nothing checks the index here: i must be below what ArraySize returned.
    Node At(std::size_t i) const {
        return Node((*j_)[i], path_ + "[" + std::to_string(i) + "]", *file_);
    }

    // This node must be an object holding only these keys.
    void Allow(std::initializer_list<const char*> keys) const {
        ExpectObject();
        for (const auto& item : j_->items()) {
            const std::string& key = item.key();  // a lambda may not capture a binding in C++20
            const bool known =
                std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
            // The key came from this object, so Child finds it and only adds its name to the path.
            if (!known) Child(key.c_str()).Fail("unknown field");
        }
    }

    void ExpectObject() const {
        if (!j_->is_object()) Fail(std::string("expected an object") + Got());
    }

    std::size_t ArraySize(bool allowEmpty) const {
        if (!j_->is_array()) Fail(std::string("expected an array") + Got());
        if (!allowEmpty && j_->empty()) Fail("must not be empty");
        return j_->size();
    }

    double Number(Range r) const {
        if (!j_->is_number()) Fail(std::string("expected a number") + Got());
        const double v = j_->get<double>();
        CheckRange(v, r);
        return v;
    }

    long Integer(Range r) const {
        if (!j_->is_number_integer()) Fail(std::string("expected a whole number") + Got());
        const long v = j_->get<long>();
        CheckRange(static_cast<double>(v), r);
        return v;
    }

    bool Bool() const {
        if (!j_->is_boolean()) Fail(std::string("expected true or false") + Got());
        return j_->get<bool>();
    }

    const std::string& Text() const {
        if (!j_->is_string()) Fail(std::string("expected a text") + Got());
        return j_->get_ref<const std::string&>();
    }

    // The default is not checked against r. A key that is present but null counts as given and
    // fails.
    double Number(const char* key, double def, Range r) const {
        return Has(key) ? Child(key).Number(r) : def;
    }
    long Integer(const char* key, long def, Range r) const {
        return Has(key) ? Child(key).Integer(r) : def;
    }

private:
    std::string Got() const { return std::string(" (got ") + j_->type_name() + ")"; }

    // With kUnit, 1.5 fails as "must be >= 0 and <= 1, got 1.5"; with kPositive, 0 fails as "must
    // be > 0, got 0", leaving out the infinite bound.
    void CheckRange(double v, Range r) const {
        const bool low = r.loOpen ? v <= r.lo : v < r.lo;
        const bool high = r.hiOpen ? v >= r.hi : v > r.hi;
        if (!low && !high) return;
        const std::string from = (r.loOpen ? "> " : ">= ") + Num(r.lo);
        if (r.hi == INFINITY) Fail("must be " + from + ", got " + Num(v));
        const std::string to = (r.hiOpen ? "< " : "<= ") + Num(r.hi);
        Fail("must be " + from + " and " + to + ", got " + Num(v));
    }

    const Json* j_;
    std::string path_;
    const std::string* file_;
};

inline constexpr Range kPositive{0, INFINITY, true, false};
inline constexpr Range kNonNegative{0, INFINITY, false, false};
inline constexpr Range kUnit{0, 1, false, false};
inline constexpr Range kHz{0, kSampleRate, true, false};
inline constexpr Range kCutoff{0, kSampleRate / 2.0, true, false};
inline constexpr Range kSeed{0, 4294967295.0, false, false};
inline constexpr double kMaxClipSeconds = 600;

}  // namespace platform::synth
