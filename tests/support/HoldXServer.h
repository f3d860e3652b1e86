#pragma once
// An X server without -noreset (xvfb-run's) resets when its last client leaves. A test that closes its
// window and opens the next one at once can reach it mid-reset, and SDL's X11 driver fails to start. A
// test program that opens and closes windows keeps one connection of its own for its whole run, as a
// desktop session does; include this in one of its files.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

namespace testing_support {

class HoldXServer : public ::testing::Environment {
public:
    void SetUp() override {
        const char* d = std::getenv("DISPLAY");
        if (!d || !*d) return;
        lib = SDL_LoadObject("libX11.so.6");
        if (!lib) return;
        auto open = reinterpret_cast<void* (*)(const char*)>(SDL_LoadFunction(lib, "XOpenDisplay"));
        display = open ? open(nullptr) : nullptr;
    }
    void TearDown() override {
        if (display)
            if (auto close = reinterpret_cast<int (*)(void*)>(SDL_LoadFunction(lib, "XCloseDisplay"))) close(display);
        display = nullptr;
        if (lib) SDL_UnloadObject(lib);
        lib = nullptr;
    }

private:
    void* lib = nullptr;
    void* display = nullptr;
};

inline const bool kHoldXServer = (::testing::AddGlobalTestEnvironment(new HoldXServer), true);

} // namespace testing_support
