/*
 * Finds, reads and caches the JSON assets under the content root. A request goes from the kind's
 * cache to a checked path, then through the size and depth limits of ReadJson and ParseJson to the
 * loader registered for that kind. Failures on the way are thrown as LoadError with a readable
 * file name. A kind must be registered before an asset of it is asked for.
 */
#include "platform/core/Content.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace platform {

Content::Content(std::filesystem::path root) : root_(std::move(root)) {
    AddKind<TemplateAsset>([](const Json& j, const std::string& file, const std::string& name) {
        auto t = std::make_shared<TemplateAsset>();
        t->name = name;
        t->file = file;
        t->def = std::make_shared<const Json>(j);
        return t;
    });
}

Content::~Content() = default;

bool FileExists(const std::filesystem::path& file) {
    std::error_code ec;  // a name too long for the system is no file, not an exception
    return std::filesystem::exists(file, ec);
}

std::string CheckAssetName(const std::string& name) {
    if (name.empty()) return "an empty name";
    if (name.size() > kMaxNameLength)
        return "a name of " + std::to_string(name.size()) + " characters (at most " +
               std::to_string(kMaxNameLength) + ")";
    // The explicit length 4 keeps the NUL character in the set; built from the literal alone, the
    // string would end before it.
    if (name.front() == '.' || name.find_first_of(std::string("/\\:\0", 4)) != std::string::npos)
        return "\"" + name + "\" is not a plain name (no folders, no leading dot)";
    return "";
}

std::filesystem::path Content::PathOf(const std::string& dir, const std::string& name) const {
    // A name is a file in its kind's folder, never a way out of it ("../../etc/passwd").
    if (auto e = CheckAssetName(name); !e.empty()) throw LoadError(Display(root_ / dir) + ": " + e);
    return root_ / dir / (name + ".json");
}

// The path is taken relative to the root's parent, so the root folder's own name stays in
// messages: with root "game/content", a sound shows as "content/sounds/hop.json".
std::string Content::Display(const std::filesystem::path& file) const {
    std::error_code ec;
    auto rel = std::filesystem::relative(file, root_.parent_path(), ec);
    return ec || rel.empty() ? file.string() : rel.string();
}

Json Content::ReadJson(const std::filesystem::path& file) const {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        throw LoadError(Display(file) + ": cannot be read (not a file)");
    // On error file_size returns the largest uintmax_t, so a file whose size cannot be read fails
    // this test too.
    if (std::filesystem::file_size(file, ec) > kMaxFileBytes)
        throw LoadError(Display(file) + ": over " + std::to_string(kMaxFileBytes >> 20) + " MB");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError(Display(file) + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    return ParseJson(ss.str(), Display(file));
}

Json ParseJson(const std::string& text, const std::string& file) {
    // Everything that reads content recurses through it: a limit here keeps every one of them
    // off the end of the stack.
    const auto shallow = [&](int depth, Json::parse_event_t, Json&) {
        // LoadError is not a Json::exception, so it passes the catch below and keeps its own
        // message.
        if (depth > kMaxJsonDepth)
            throw LoadError(file + ": nests deeper than " + std::to_string(kMaxJsonDepth) +
                            " levels");
        return true;
    };
    try {
        return Json::parse(text, shallow);
    } catch (const Json::exception& e) {  // bad syntax, or a number like 1e999 out of range
        throw LoadError(file + ": not valid JSON (" + e.what() + ")");
    }
}

// With the error code a missing folder gives an empty list instead of an exception. Directory
// order is unspecified, hence the sort.
std::vector<std::string> Content::ListDir(const std::string& dir) const {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(root_ / dir, ec)) {
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::shared_ptr<const void> Content::ParseAny(std::type_index kind, const Json& json,
                                              const std::string& name) {
    auto k = kinds_.find(kind);
    if (k == kinds_.end()) throw LoadError("no content kind registered for \"" + name + "\"");
    return k->second.load(json, k->second.dir + "/" + name + ".json", name);
}

// The cache can be searched before the name is checked because a name enters it only after PathOf
// accepted it and its loader returned. A load that throws stores nothing, so the next request
// reads the file again.
std::shared_ptr<const void> Content::GetAny(std::type_index kind, const std::string& name) {
    auto k = kinds_.find(kind);
    if (k == kinds_.end()) throw LoadError("no content kind registered for \"" + name + "\"");
    if (auto it = k->second.cache.find(name); it != k->second.cache.end()) return it->second;
    const auto file = PathOf(k->second.dir, name);
    if (!FileExists(file)) throw LoadError(Display(file) + ": no such " + k->second.dir + " file");
    Json j = ReadJson(file);
    auto asset = k->second.load(j, Display(file), name);
    k->second.cache.emplace(name, asset);
    return asset;
}

}  // namespace platform
