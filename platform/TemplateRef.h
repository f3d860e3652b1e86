#pragma once
// A designer field naming an object template; resolved by name on first use and cached.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/NameTable.h"

namespace platform {

class Template;

class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(std::string_view n) : name(NameTable::Intern(n)) {}
    TemplateRef(const Template* t);

    const std::string& Name() const { return *name; }
    // Null (after one log line) when no template has this name; null without a log when unset.
    const Template* Get() const;
    explicit operator bool() const { return Get() != nullptr; }
    bool IsSet() const { return !name->empty() || cached; }

private:
    const std::string* name = NameTable::Empty(); // kept once: a copy copies a pointer
    mutable const Template* cached = nullptr;
    mutable bool triedLoad = false; // a failed load was logged: no retry (a ref lives in one engine)
};

} // namespace platform
