#pragma once
// Environment for the tests that open a window or read settings from the environment.
#include <cstdlib>
#include <string>

namespace testing_support {

inline bool HasDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

// Sets an environment variable for a scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        const char* old = std::getenv(name);
        had = old != nullptr;
        if (had) saved = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (had) setenv(name, saved.c_str(), 1);
        else unsetenv(name);
    }

private:
    const char* name;
    bool had = false;
    std::string saved;
};

} // namespace testing_support
