#pragma once
// Screenshots: the render output read back and written as a PNG (IMG_SavePNG), and the names F12 gives
// them in the data directory ("screenshot-YYYYMMDD-HHMMSS.png", then "-2", "-3", ... when taken within
// the same second). Main thread, between drawing and presenting (the picture is gone after Present).
#include <ctime>
#include <filesystem>

struct SDL_Renderer;

namespace platform {

// Creates the file's folder when missing; false (logged) when nothing could be written.
bool SaveScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file);
// A file name in dir not yet taken, for the local time `when`.
std::filesystem::path NextScreenshotPath(const std::filesystem::path& dir, std::time_t when);

} // namespace platform
