/*
 * Writes a recording as text. Create opens the file and puts down the header and the optional
 * seed; each WriteFrame then appends the frame's time and events and flushes. The preamble waits
 * in the recorder until the first frame.
 */
#include "platform/input/InputRecorder.h"

#include "platform/Log.h"
#include "platform/Str.h"

namespace platform {

std::unique_ptr<InputRecorder> InputRecorder::Create(const std::filesystem::path& file, std::optional<uint64_t> seed,
                                                     std::vector<InputEvent> preamble) {
    std::unique_ptr<InputRecorder> r(new InputRecorder());
    r->file = file;
    r->out.open(file, std::ios::binary | std::ios::trunc);
    if (!r->out) {
        Log::Error("Input recording: cannot create ", file.string());
        return nullptr;
    }
    r->out << "nrinput 1\n";
    if (seed) r->out << "seed " << *seed << '\n';
    r->preamble = std::move(preamble);
    r->out.flush();
    if (!r->out) {
        Log::Error("Input recording: cannot write ", file.string());
        return nullptr;
    }
    Log::Info("Input recording to ", file.string());
    return r;
}

bool InputRecorder::WriteFrame(float realDeltaSeconds, const std::vector<InputEvent>& events) {
    std::string text = Str(frame, " frame ", realDeltaSeconds, "\n");
    // Goes ahead of the frame's own events so that they apply to the rebuilt state; clearing it
    // keeps it out of later frames.
    for (const auto& e : preamble) text += Str(frame, " ", e.ToText(), "\n");
    preamble.clear();
    for (const auto& e : events) text += Str(frame, " ", e.ToText(), "\n");
    out << text;
    out.flush();
    if (!out) {
        Log::Error("Input recording: cannot write ", file.string(), " at frame ", frame, "; recording stopped");
        return false;
    }
    // Advances only after a good write, so it equals the number of frames written.
    ++frame;
    return true;
}

} // namespace platform
