#pragma once
// The content library: scenes, templates and named assets (sounds, animation controllers,
// sprites, ...) read from the content directory. Each asset kind is a type T with
// `static constexpr const char* kKind` (its folder, e.g. "sounds") registered with a loader;
// assets are loaded on first use and cached. A bad file is refused with a LoadError that names
// the file and the reason.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform {

using Json = nlohmann::ordered_json;

class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A template of objects: cloned at run time (rows of obstacles).
struct TemplateAsset {
    static constexpr const char* kKind = "templates";
    std::string name;
    std::string file;
    std::shared_ptr<const Json> def;
};

// A named asset of kind T, as a field holds it.
template <class T>
struct Asset {
    std::string name;
    std::shared_ptr<const T> ptr;
    const T* get() const { return ptr.get(); }
    const T* operator->() const { return ptr.get(); }
    explicit operator bool() const { return ptr != nullptr; }
};

// Parses content text; throws LoadError naming `file` for bad JSON, a number out of range or
// nesting deeper than kMaxJsonDepth.
inline constexpr int kMaxJsonDepth = 64;
Json ParseJson(const std::string& text, const std::string& file);

// Empty when `name` can name an asset or scene: a plain file name of at most kMaxNameLength
// characters, no folder, no leading dot.
inline constexpr std::size_t kMaxNameLength = 200;
std::string CheckAssetName(const std::string& name);
// Whether the file is there; false, not an exception, for any name the system refuses.
bool FileExists(const std::filesystem::path& file);

class Content {
public:
    explicit Content(std::filesystem::path root);
    ~Content();
    const std::filesystem::path& root() const { return root_; }

    template <class T>
    using Loader = std::function<std::shared_ptr<const T>(const Json& json, const std::string& file,
                                                          const std::string& name)>;

    template <class T>
    void AddKind(Loader<T> loader) {
        Kind k;
        k.dir = T::kKind;
        k.load = [loader](const Json& j, const std::string& f,
                          const std::string& n) -> std::shared_ptr<const void> {
            return loader(j, f, n);
        };
        kinds_[std::type_index(typeid(T))] = std::move(k);
    }

    // Throws LoadError when the asset is missing or bad.
    template <class T>
    std::shared_ptr<const T> Get(const std::string& name) {
        return std::static_pointer_cast<const T>(GetAny(std::type_index(typeid(T)), name));
    }
    // An asset of kind T made from JSON read elsewhere, not cached; throws LoadError.
    template <class T>
    std::shared_ptr<const T> Parse(const Json& json, const std::string& name) {
        return std::static_pointer_cast<const T>(ParseAny(std::type_index(typeid(T)), json, name));
    }
    template <class T>
    bool HasKind() const {
        return kinds_.count(std::type_index(typeid(T))) != 0;
    }
    template <class T>
    std::vector<std::string> List() const {
        return ListDir(T::kKind);
    }

    // Reads and parses a JSON file (see ParseJson) of at most kMaxFileBytes; throws LoadError
    // naming the file.
    Json ReadJson(const std::filesystem::path& file) const;
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
    // The file of an asset; throws LoadError for a name that is not a plain file name.
    std::filesystem::path PathOf(const std::string& dir, const std::string& name) const;
    std::vector<std::string> ListDir(const std::string& dir) const;
    // A file name relative to the content root, as messages show it.
    std::string Display(const std::filesystem::path& file) const;

private:
    struct Kind {
        std::string dir;
        std::function<std::shared_ptr<const void>(const Json&, const std::string&,
                                                  const std::string&)>
            load;
        std::map<std::string, std::shared_ptr<const void>, std::less<>> cache;
    };
    std::shared_ptr<const void> GetAny(std::type_index kind, const std::string& name);
    std::shared_ptr<const void> ParseAny(std::type_index kind, const Json& json,
                                         const std::string& name);

    std::filesystem::path root_;
    std::map<std::type_index, Kind> kinds_;
};

}  // namespace platform
