#pragma once
// Reads one file of the service's data folder whole, refusing anything that is not a regular file or
// is over a size cap.
#include <cstddef>
#include <filesystem>
#include <string>

namespace service {

bool ReadDataFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& out, std::string& error);

} // namespace service
