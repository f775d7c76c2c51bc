/*
 * Walks parsed JSON with a cursor that carries the file name and the path so far, so that a
 * failure deep inside can say where it happened. Stepping into a member or element makes a new
 * cursor with a longer path, and the typed readers check the type before converting. A cursor
 * points at the JSON without owning it, so the parsed document has to outlive its cursors.
 */
#include "platform/anim/ContentReader.h"

#include <cmath>
#include <limits>

#include "platform/core/Content.h"

namespace platform {

namespace {
std::string Got(const Json& j) {
    return std::string(" (got ") + j.type_name() + ")";
}
}  // namespace

void JsonCursor::Fail(const std::string& why) const {
    throw LoadError(file_ + ": " + (path_.empty() ? "" : path_ + ": ") + why);
}

bool JsonCursor::IsObject() const {
    return json_->is_object();
}
bool JsonCursor::IsArray() const {
    return json_->is_array();
}
bool JsonCursor::IsString() const {
    return json_->is_string();
}
bool JsonCursor::IsNumber() const {
    return json_->is_number();
}
bool JsonCursor::IsBool() const {
    return json_->is_boolean();
}
std::size_t JsonCursor::size() const {
    return json_->size();
}

bool JsonCursor::Has(std::string_view key) const {
    return json_->is_object() && json_->contains(key);
}

JsonCursor JsonCursor::operator[](std::string_view key) const {
    const std::string sub = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    // The failure is raised on a cursor for the absent child, so the message names the member:
    // from "transitions[2]", key "when" gives "transitions[2].when: missing". A value that is not
    // an object ends here too.
    if (!Has(key)) JsonCursor(*json_, file_, sub).Fail("missing");
    return JsonCursor(json_->find(key).value(), file_, sub);
}

JsonCursor JsonCursor::at(std::size_t i) const {
    return JsonCursor((*json_)[i], file_, path_ + "[" + std::to_string(i) + "]");
}

void JsonCursor::ExpectObject(std::initializer_list<std::string_view> allowed) const {
    if (!IsObject()) Fail("expected an object" + Got(*json_));
    for (const auto& [key, _] : json_->items()) {
        bool known = false;
        for (auto a : allowed) known = known || key == a;
        // Stepping into the key first puts the offending name in the reported path.
        if (!known) (*this)[key].Fail("unknown key");
    }
}

void JsonCursor::ExpectArray() const {
    if (!IsArray()) Fail("expected an array" + Got(*json_));
}

float JsonCursor::Number() const {
    if (!IsNumber()) Fail("expected a number" + Got(*json_));
    const double d = json_->get<double>();
    // Checked while still a double: 1e39 fits a double but not a float, and must not reach the
    // cast.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        Fail("number out of range");
    return static_cast<float>(d);
}

int JsonCursor::Int() const {
    // A number written as 2.0 is stored as floating point and is refused here.
    if (!json_->is_number_integer()) Fail("expected a whole number" + Got(*json_));
    const auto v = json_->get<long long>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        Fail("number out of range");
    return static_cast<int>(v);
}

bool JsonCursor::Bool() const {
    if (!IsBool()) Fail("expected true or false" + Got(*json_));
    return json_->get<bool>();
}

std::string JsonCursor::String() const {
    if (!IsString()) Fail("expected a text" + Got(*json_));
    return json_->get<std::string>();
}

float JsonCursor::Number(std::string_view key, float fallback) const {
    // The fallback covers absence alone; a member that is present with the wrong type still fails.
    return Has(key) ? (*this)[key].Number() : fallback;
}

bool JsonCursor::Bool(std::string_view key, bool fallback) const {
    return Has(key) ? (*this)[key].Bool() : fallback;
}

}  // namespace platform
