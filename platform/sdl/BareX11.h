#pragma once
// A window on an X server with no window manager (a bare Xvfb, a kiosk). There nobody answers SDL's desktop
// fullscreen request: SDL takes the window for the size of the screen while it keeps its old size, and the
// picture comes out cropped and zoomed. These look at the X server itself, through the libX11 that SDL has
// loaded; off X11 they answer as if a window manager were there.
struct SDL_Window;

namespace platform {

class BareX11 {
public:
    // True when the window lives on X11 and no window manager (EWMH) runs on its screen.
    static bool Is(SDL_Window* window);
    // The window's size as the X server has it; false off X11 or when it cannot tell.
    static bool RealSize(SDL_Window* window, int& width, int& height);
    // Moves and sizes the X window itself, behind SDL's back (SDL hears of it as from a window manager).
    static bool Place(SDL_Window* window, int x, int y, int width, int height);
};

} // namespace platform
