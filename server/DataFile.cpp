/*
 * Checks the file's kind and size before reading any of it, and sets out only on success, so a
 * failed call leaves the caller's text alone.
 */
#include "server/DataFile.h"

#include <fstream>
#include <sstream>

namespace service {

bool ReadDataFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& out, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = file.string() + ": missing or not a regular file";
        return false;
    }
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > maxBytes) {
        error = file.string() + ": larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file sets the fail bit on ss, not on in, and so passes as empty text.
    if (!in && !in.eof()) {
        error = file.string() + ": cannot be read";
        return false;
    }
    out = ss.str();
    return true;
}

} // namespace service
