/*
 * Reads whole asset files from disk or from a map in memory, reporting an absent one as an empty
 * optional.
 */
#include "platform/AssetSource.h"

#include <fstream>
#include <sstream>

namespace platform {

bool DiskAssetSource::Exists(std::string_view path) const {
    // The error_code overload makes a file system error read as false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(root / path, ec);
}

std::optional<std::string> DiskAssetSource::Read(std::string_view path) const {
    // Binary mode keeps line endings untouched.
    std::ifstream in(root / path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string DiskAssetSource::Describe(std::string_view path) const { return (root / path).string(); }

std::optional<std::string> MemoryAssetSource::Read(std::string_view path) const {
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second;
}

} // namespace platform
