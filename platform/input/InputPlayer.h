#pragma once
// Feeds a recorded input file (InputRecorder.h has the format) back one frame at a time. The whole
// file is read when it is opened; a line that cannot be read is logged as "<file>:<line>: <why>" and
// the replay stops before it, so a recording cut short by a crash still replays up to that point.
// Frames may be left out (a hand-written script lists only frames with events); their numbers must
// not go down.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/InputEvent.h"

namespace platform {

class InputPlayer {
public:
    // Null, with a log line, when the file cannot be read or does not start with "nrinput 1".
    static std::unique_ptr<InputPlayer> Open(const std::filesystem::path& file);
    // The same from text; source names it in log lines.
    static std::unique_ptr<InputPlayer> FromText(std::string_view text, std::string source);

    // Appends the next frame's events to out and moves on to the frame after it.
    void NextFrame(std::vector<InputEvent>& out);
    // Every frame up to the last recorded one has been played.
    bool Finished() const;
    // The real seconds recorded for the next frame, if any.
    std::optional<float> NextDelta() const;
    std::optional<uint64_t> Seed() const { return seed; }
    // A format error cut the replay short; Error() says where.
    bool Failed() const { return !error.empty(); }
    const std::string& Error() const { return error; }
    int64_t FramePlayed() const { return frame; } // frames played so far
    int64_t FrameCount() const { return frames.empty() ? 0 : frames.back().index + 1; }

private:
    struct Frame {
        int64_t index = 0;
        std::optional<float> delta;
        std::vector<InputEvent> events;
    };
    InputPlayer() = default;
    Frame& FrameAt(int64_t index);

    std::vector<Frame> frames;
    size_t next = 0;
    int64_t frame = 0;
    std::optional<uint64_t> seed;
    std::string error;
};

} // namespace platform
