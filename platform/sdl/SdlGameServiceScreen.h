#pragma once
// The local game service's leaderboard and achievements screens, drawn over the whole window as the
// phone's service draws its own. While one is open it has the player's hands: a touch or click
// anywhere, Escape or Back, Enter or Space, or a pad's A, B, Back or Start closes it, and no other
// press reaches the game (releases and moves do, so nothing stays held). Main thread only; the
// service is looked up at each call (GameService::Find), so nothing is kept here.
union SDL_Event;

namespace platform {

class SdlDrawer;

struct SdlGameServiceScreen {
    static bool Open();
    static void Draw(SdlDrawer& drawer, int width, int height);
    // Closes the open screen; false when none was open.
    static bool Close();
    // True when the open screen took the event (closing or swallowing it).
    static bool HandleEvent(const SDL_Event& e);
};

} // namespace platform
