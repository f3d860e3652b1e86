/*
 * Talks to the X server directly about an SDL window: whether a window manager is present, how
 * large the window really is, and where to put it. Each call gets the display and window through
 * X11Of, loads the libX11 functions into a local X11Calls and returns false if a step fails.
 * Without SDL's X11 driver, stubs return false.
 */
#include "platform/sdl/BareX11.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

namespace platform {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// libX11 reached as SDL reaches it, by name at run time: no link-time X dependency for other video drivers.
class X11Calls {
public:
    // If the library is missing, the function pointers keep their null defaults and Ready() is
    // false.
    X11Calls() : lib(SDL_LoadObject("libX11.so.6")) {
        if (!lib) return;
        internAtom = reinterpret_cast<decltype(internAtom)>(SDL_LoadFunction(lib, "XInternAtom"));
        getProperty = reinterpret_cast<decltype(getProperty)>(SDL_LoadFunction(lib, "XGetWindowProperty"));
        getAttributes = reinterpret_cast<decltype(getAttributes)>(SDL_LoadFunction(lib, "XGetWindowAttributes"));
        release = reinterpret_cast<decltype(release)>(SDL_LoadFunction(lib, "XFree"));
        moveResize = reinterpret_cast<decltype(moveResize)>(SDL_LoadFunction(lib, "XMoveResizeWindow"));
        sync = reinterpret_cast<decltype(sync)>(SDL_LoadFunction(lib, "XSync"));
    }
    ~X11Calls() {
        if (lib) SDL_UnloadObject(lib);
    }
    // A copy would unload the same library handle twice.
    X11Calls(const X11Calls&) = delete;
    X11Calls& operator=(const X11Calls&) = delete;
    // Must be tested before any of the pointers is called; one missing function rules out the
    // whole set.
    bool Ready() const { return internAtom && getProperty && getAttributes && release && moveResize && sync; }

    void* lib;
    Atom (*internAtom)(Display*, const char*, Bool) = nullptr;
    int (*getProperty)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*, unsigned long*,
                       unsigned char**) = nullptr;
    Status (*getAttributes)(Display*, Window, XWindowAttributes*) = nullptr;
    int (*release)(void*) = nullptr;
    int (*moveResize)(Display*, Window, int, int, unsigned, unsigned) = nullptr;
    int (*sync)(Display*, Bool) = nullptr;
};

bool X11Of(SDL_Window* window, Display*& display, Window& xwindow) {
    if (!window) return false;
    SDL_SysWMinfo info;
    // SDL wants the caller's version filled in before the query.
    SDL_VERSION(&info.version);
    // The x11 part of the union is meaningful only when X11 is the subsystem in use.
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return display != nullptr;
}

// A window manager that follows EWMH names its check window on the root window.
bool HasWindowManager(const X11Calls& x, Display* display, Window root) {
    // True asks for an existing atom without creating it; None means that the name is unknown to
    // this server, so no window can carry the property.
    Atom check = x.internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // An absent property also returns Success, so the type and the item count decide.
    bool found =
        x.getProperty(display, root, check, 0, 1, False, XA_WINDOW, &type, &format, &items, &after, &data) == Success &&
        type == XA_WINDOW && items == 1;
    // Xlib allocates this buffer and the caller must free it, whether or not the test passed.
    if (data) x.release(data);
    return found;
}

} // namespace

bool BareX11::Is(SDL_Window* window) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!X11Of(window, display, xwindow)) return false;
    X11Calls x;
    if (!x.Ready()) return false;
    XWindowAttributes a{};
    // The property sits on the root window of this window's own screen, so that root is taken from
    // the attributes.
    if (!x.getAttributes(display, xwindow, &a) || !a.root) return false;
    return !HasWindowManager(x, display, a.root);
}

// Asks the server for the size; width and height are written only on success.
bool BareX11::RealSize(SDL_Window* window, int& width, int& height) {
    Display* display = nullptr;
    Window xwindow = 0;
    if (!X11Of(window, display, xwindow)) return false;
    X11Calls x;
    XWindowAttributes a{};
    if (!x.Ready() || !x.getAttributes(display, xwindow, &a)) return false;
    width = a.width;
    height = a.height;
    return true;
}

bool BareX11::Place(SDL_Window* window, int x, int y, int width, int height) {
    Display* display = nullptr;
    Window xwindow = 0;
    // Rejects sizes below 1 first, because a negative one would turn into a huge unsigned number
    // in the request.
    if (width <= 0 || height <= 0 || !X11Of(window, display, xwindow)) return false;
    X11Calls calls;
    if (!calls.Ready()) return false;
    calls.moveResize(display, xwindow, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
    // Sends the request and waits until the server has processed it; False keeps queued events for
    // SDL to read.
    calls.sync(display, False);
    return true;
}

#else

// False here means "not known to be bare", and RealSize leaves its outputs untouched.
bool BareX11::Is(SDL_Window*) { return false; }
bool BareX11::RealSize(SDL_Window*, int&, int&) { return false; }
bool BareX11::Place(SDL_Window*, int, int, int, int) { return false; }

#endif

} // namespace platform
