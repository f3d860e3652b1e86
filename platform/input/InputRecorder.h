#pragma once
// Writes the input of a run to a text file, one line an event, so that InputPlayer can feed it back.
// Lifetime: from Create to destruction (the file is flushed after every frame, so a run that crashes
// still leaves every frame it finished). Format:
//   nrinput 1                  first line: the format and its version
//   seed 12345                 optional: the seed of Random for the run
//   0 frame 0.02               each frame: its number (from 0) and real seconds
//   0 key RightArrow down      the frame's events in feed order (text forms in InputEvent.h)
// Lines starting with # are comments.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "platform/input/InputEvent.h"

namespace platform {

class InputRecorder {
public:
    // Null, with a log line, when the file cannot be created. preamble: events that rebuild the
    // input state of the moment recording starts; they are written with the first frame.
    static std::unique_ptr<InputRecorder> Create(const std::filesystem::path& file, std::optional<uint64_t> seed,
                                                 std::vector<InputEvent> preamble);
    // Writes the next frame; false (logged once) when the file cannot be written any more.
    bool WriteFrame(float realDeltaSeconds, const std::vector<InputEvent>& events);
    int64_t FramesWritten() const { return frame; }
    const std::filesystem::path& File() const { return file; }

private:
    InputRecorder() = default;
    std::filesystem::path file;
    std::ofstream out;
    std::vector<InputEvent> preamble;
    int64_t frame = 0;
};

} // namespace platform
