#pragma once
// Reading hand-written content JSON (animation controllers, particle effects) with the file and
// the JSON path in every complaint, so that a typo in a controller reads as
//   content/anims/Banner.json: transitions[2].when[0].param: no parameter "Aparecr"
// rather than as a banner that silently never shows. Unknown keys are refused for the same
// reason: a misspelt "lenght" must not quietly fall back to a default.
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

using Json = nlohmann::ordered_json;

class JsonCursor {
public:
    JsonCursor(const Json& json, std::string file, std::string path = {})
        : json_(&json), file_(std::move(file)), path_(std::move(path)) {}

    const Json& json() const { return *json_; }
    const std::string& path() const { return path_; }
    const std::string& file() const { return file_; }

    // Throws LoadError "file: path: why".
    [[noreturn]] void Fail(const std::string& why) const;

    bool IsObject() const;
    bool IsArray() const;
    bool IsString() const;
    bool IsNumber() const;
    bool IsBool() const;
    std::size_t size() const;

    bool Has(std::string_view key) const;
    // The member `key` of an object (it must exist) or the element i of an array.
    JsonCursor operator[](std::string_view key) const;
    JsonCursor at(std::size_t i) const;

    // Requires an object whose keys are all among `allowed`.
    void ExpectObject(std::initializer_list<std::string_view> allowed) const;
    void ExpectArray() const;

    float Number() const;
    int Int() const;
    bool Bool() const;
    std::string String() const;
    // A member that may be left out.
    float Number(std::string_view key, float fallback) const;
    bool Bool(std::string_view key, bool fallback) const;

private:
    const Json* json_;
    std::string file_;
    std::string path_;
};

// Calls fn(key, cursor) for each member of an object, in file order.
template <class Fn>
void ForEachMember(const JsonCursor& obj, Fn&& fn) {
    if (!obj.IsObject()) obj.Fail("expected an object");
    for (const auto& [key, _] : obj.json().items()) fn(key, obj[key]);
}

}  // namespace platform
