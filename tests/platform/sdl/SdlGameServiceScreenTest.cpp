// The game service's screens close by every kind of input a player may hold, and keep other presses from the game.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "platform/Engine.h"
#include "platform/services/GameService.h"
#include "platform/services/LocalGameService.h"
#include "platform/sdl/SdlGameServiceScreen.h"

using namespace platform;

namespace {

// Feeds hand-made SDL events straight to the game service screen's handler, with no window or
// event queue. The helpers zero everything but the event type and the one field under test. The
// test signs in to a local service added to an engine, then opens a screen for each event and
// checks both whether the event was taken and whether the screen stayed open.
SDL_Event Key(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    return e;
}

SDL_Event Pad(Uint8 button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = button;
    return e;
}

SDL_Event Of(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

TEST(SdlGameServiceScreen, KeysPadsTouchesAndClicksCloseItAndOtherPressesStayWithIt) {
    Engine engine;
    GameServiceSettings g;
    g.latencySeconds = 0;
    // The process id keeps test processes running side by side from sharing one score file.
    const auto file = std::filesystem::temp_directory_path() / ("nr_sdl_gs_screen_" + std::to_string(::getpid()) + ".json");
    auto service = std::make_shared<LocalGameService>(g, file);
    GameService::AddTo(engine, service);
    // No callback is given, so the result is read from IsAuthenticated once two frames have run.
    service->Authenticate(nullptr);
    engine.Run(2, 0.02f);
    ASSERT_TRUE(service->IsAuthenticated());

    struct Case {
        const char* what;
        SDL_Event event;
        bool closes;
    };
    const Case cases[] = {
        {"Escape", Key(SDLK_ESCAPE), true},
        {"Back", Key(SDLK_AC_BACK), true},
        {"Enter", Key(SDLK_RETURN), true},
        {"Space", Key(SDLK_SPACE), true},
        {"pad A", Pad(SDL_CONTROLLER_BUTTON_A), true},
        {"pad B", Pad(SDL_CONTROLLER_BUTTON_B), true},
        {"pad Back", Pad(SDL_CONTROLLER_BUTTON_BACK), true},
        {"click", Of(SDL_MOUSEBUTTONDOWN), true},
        {"touch", Of(SDL_FINGERDOWN), true},
        {"arrow", Key(SDLK_LEFT), false},
        {"pad shoulder", Pad(SDL_CONTROLLER_BUTTON_LEFTSHOULDER), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        service->ShowLeaderboardUI();
        ASSERT_TRUE(SdlGameServiceScreen::Open());
        EXPECT_TRUE(SdlGameServiceScreen::HandleEvent(c.event)); // taken either way
        EXPECT_EQ(SdlGameServiceScreen::Open(), !c.closes);
        // The arrow and shoulder rows leave the screen open, so it is closed here; the next check
        // then meets a closed screen in every row.
        service->CloseOverlay();
        EXPECT_FALSE(SdlGameServiceScreen::HandleEvent(c.event)) << "closed, it takes nothing";
    }
    service->ShowAchievementsUI();
    EXPECT_FALSE(SdlGameServiceScreen::HandleEvent(Of(SDL_MOUSEMOTION))) << "moves still reach the game";
    EXPECT_FALSE(SdlGameServiceScreen::HandleEvent(Of(SDL_KEYUP))) << "so do releases";
    EXPECT_TRUE(SdlGameServiceScreen::Open());
    std::filesystem::remove(file);
}

} // namespace
