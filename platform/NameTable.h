#pragma once
// Asset names kept once for the process, so a reference that names an asset (a template, a sound)
// copies a pointer when its component is copied. Names are a finite set read from the game's files.
// Safe from any thread.
#include <string>
#include <string_view>

namespace platform {

class NameTable {
public:
    // The one copy of `name`; the empty name has one too. Lives as long as the process.
    static const std::string* Intern(std::string_view name);
    static const std::string* Empty();
};

} // namespace platform
