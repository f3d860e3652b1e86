// The standard services as the game's builders add them: the phone SDKs' stand-ins unless a builder
// gives its own, and nothing made on first use without them.
#include <gtest/gtest.h>

#include <memory>

#include "platform/Engine.h"
#include "platform/setup/EngineServices.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/GameService.h"
#include "platform/services/HouseAdNetwork.h"
#include "platform/services/LocalGameService.h"

using namespace platform;

namespace {

TEST(EngineServices, TheStandInsAreAddedUnlessTheBuilderGivesItsOwn) {
    {
        Engine engine;
        AddEngineServices(engine);
        EXPECT_NE(dynamic_cast<HouseAdNetwork*>(&AdNetwork::Current()), nullptr);
        EXPECT_NE(dynamic_cast<LocalGameService*>(&GameService::Current()), nullptr);
    }
    Engine engine;
    auto ads = std::make_shared<HouseAdNetwork>();
    auto games = std::make_shared<LocalGameService>();
    AddEngineServices(engine, {.ads = ads, .gameService = games});
    EXPECT_EQ(&AdNetwork::Current(), ads.get());
    EXPECT_EQ(&GameService::Current(), games.get());
}

TEST(EngineServices, AnEngineBuiltWithoutThemHasNone) {
    Engine engine;
    EXPECT_EQ(AdNetwork::Find(), nullptr);
    EXPECT_EQ(GameService::Find(), nullptr);
#ifndef NDEBUG
    EXPECT_DEATH(AdNetwork::Current(), "no ad network");
    EXPECT_DEATH(GameService::Current(), "no game service");
#endif
}

} // namespace
