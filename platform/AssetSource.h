#pragma once
// Where the engine reads scene and template files: a folder on disk (the game) or files held in
// memory (tests and tools). Paths are relative to the asset root, with '/' ("scenes/One.json").
// Reads may come from a background thread: a source is not changed while a load runs.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class AssetSource {
public:
    virtual ~AssetSource() = default;
    virtual bool Exists(std::string_view path) const = 0;
    // The whole file, or nothing when it is absent or unreadable.
    virtual std::optional<std::string> Read(std::string_view path) const = 0;
    // The name problems in the file are reported under.
    virtual std::string Describe(std::string_view path) const = 0;
    // The folder on disk, empty for a source that has none.
    virtual const std::filesystem::path& Root() const = 0;
};

class DiskAssetSource final : public AssetSource {
public:
    explicit DiskAssetSource(std::filesystem::path root) : root(std::move(root)) {}
    bool Exists(std::string_view path) const override;
    std::optional<std::string> Read(std::string_view path) const override;
    std::string Describe(std::string_view path) const override;
    const std::filesystem::path& Root() const override { return root; }

private:
    std::filesystem::path root;
};

class MemoryAssetSource final : public AssetSource {
public:
    void Add(std::string path, std::string text) { files[std::move(path)] = std::move(text); }
    bool Exists(std::string_view path) const override { return files.find(path) != files.end(); }
    std::optional<std::string> Read(std::string_view path) const override;
    std::string Describe(std::string_view path) const override { return std::string(path); }
    const std::filesystem::path& Root() const override { return root; }

private:
    std::map<std::string, std::string, std::less<>> files;
    std::filesystem::path root;
};

} // namespace platform
