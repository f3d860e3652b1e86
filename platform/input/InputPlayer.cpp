/*
 * Loads a recording into memory and plays it back frame by frame. Open checks and reads the file,
 * FromText turns the lines into a list of frames with rising numbers, and FrameAt gathers lines of
 * the same number into one frame. Playback keeps two positions: frame is the number due next, and
 * next is the first stored entry not yet played; they drift apart where frames were left out.
 * NextDelta tells of the frame that NextFrame is about to play, so it has to be asked first.
 */
#include "platform/input/InputPlayer.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/Log.h"
#include "platform/Str.h"

namespace platform {
namespace {

constexpr std::uintmax_t kMaxFileBytes = 256u << 20; // far beyond hours of play

// Dropping a trailing carriage return as well lets files with Windows line ends parse the same
// way.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The first blank-separated word of s, which is then what follows it.
std::string_view TakeWord(std::string_view& s) {
    // Without a blank, end is npos: w takes the whole string and s becomes empty. From "12 mouse 3
    // 4", w is 12 and s keeps "mouse 3 4".
    size_t end = s.find_first_of(" \t");
    std::string_view w = s.substr(0, end);
    s = end == std::string_view::npos ? std::string_view{} : Trim(s.substr(end));
    return w;
}

} // namespace

std::unique_ptr<InputPlayer> InputPlayer::Open(const std::filesystem::path& file) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        Log::Error("Input replay: cannot read ", file.string());
        return nullptr;
    }
    if (size > kMaxFileBytes) {
        Log::Error("Input replay: ", file.string(), " is ", size, " bytes, more than a recording can be");
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets the fail bit on text, not on in, so it passes here and FromText reports
    // it as empty.
    if (!in || in.bad()) {
        Log::Error("Input replay: cannot read ", file.string());
        return nullptr;
    }
    return FromText(text.str(), file.string());
}

std::unique_ptr<InputPlayer> InputPlayer::FromText(std::string_view text, std::string source) {
    std::unique_ptr<InputPlayer> p(new InputPlayer());
    bool header = false;
    int lineNo = 0;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = Trim(text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        // Counted before blank lines and comments are skipped, so that logged numbers match the
        // file.
        ++lineNo;
        if (line.empty() || line.front() == '#') continue;
        // Only records and logs the reason. The break after each call ends reading, and the frames
        // gathered so far are still returned.
        auto fail = [&](const std::string& why) {
            p->error = Str(source, ":", lineNo, ": ", why);
            Log::Error("Input replay: ", p->error, "; the replay stops before this line");
        };
        std::string_view rest = line;
        std::string_view first = TakeWord(rest);
        if (!header) {
            if (first != "nrinput" || rest != "1") {
                Log::Error("Input replay: ", source, ":", lineNo, ": not an input recording (expected \"nrinput 1\")");
                return nullptr;
            }
            header = true;
            continue;
        }
        if (first == "seed") {
            uint64_t s = 0;
            auto r = std::from_chars(rest.data(), rest.data() + rest.size(), s);
            // An empty, negative or overflowing value fails too. A second seed line before the
            // first frame replaces the first.
            if (r.ec != std::errc() || r.ptr != rest.data() + rest.size() || !p->frames.empty()) {
                fail("a seed line is a whole number before the first frame");
                break;
            }
            p->seed = s;
            continue;
        }
        int64_t index = -1;
        auto r = std::from_chars(first.data(), first.data() + first.size(), index);
        // The last int64 is no frame: the count of frames up to it would not fit.
        if (r.ec != std::errc() || r.ptr != first.data() + first.size() || index < 0 ||
            index == std::numeric_limits<int64_t>::max()) {
            fail(Str("'", first, "' is not a frame number"));
            break;
        }
        // Equal numbers pass because a frame spans several lines: after frame 7, both 7 and 9 are
        // fine, while 6 ends the replay.
        if (!p->frames.empty() && index < p->frames.back().index) {
            fail(Str("frame ", index, " comes after frame ", p->frames.back().index));
            break;
        }
        if (rest.substr(0, 6) == "frame " || rest == "frame") {
            // The min keeps substr within range for a bare "frame", which has five characters; its
            // value is then empty and from_chars rejects it.
            std::string_view value = rest.substr(std::min<size_t>(rest.size(), 6));
            float dt = 0;
            auto d = std::from_chars(value.data(), value.data() + value.size(), dt);
            if (d.ec != std::errc() || d.ptr != value.data() + value.size() || !std::isfinite(dt) || dt < 0) {
                fail(Str("'", value, "' is not a frame time in seconds"));
                break;
            }
            p->FrameAt(index).delta = dt;
            continue;
        }
        InputEvent e;
        std::string why;
        if (!InputEvent::Parse(rest, e, why)) {
            fail(why);
            break;
        }
        p->FrameAt(index).events.push_back(std::move(e));
    }
    if (!header) {
        Log::Error("Input replay: ", source, " is empty, not an input recording");
        return nullptr;
    }
    Log::Info("Input replay of ", source, ": ", p->FrameCount(), " frames");
    return p;
}

// Looking at the last frame is enough because FromText refuses falling numbers. The reference is
// good only until the next call, as push_back may move the frames.
InputPlayer::Frame& InputPlayer::FrameAt(int64_t index) {
    if (frames.empty() || frames.back().index != index) frames.push_back(Frame{index, std::nullopt, {}});
    return frames.back();
}

// With stored frames 0 and 3, the first call gives the events of 0, the next two give nothing, and
// the fourth gives those of 3, after which Finished is true.
void InputPlayer::NextFrame(std::vector<InputEvent>& out) {
    if (next < frames.size() && frames[next].index == frame) {
        for (const auto& e : frames[next].events) out.push_back(e);
        ++next;
    }
    ++frame;
}

bool InputPlayer::Finished() const { return next >= frames.size(); }

std::optional<float> InputPlayer::NextDelta() const {
    // Empty for a frame that was left out, one that has events but no time line, and after the
    // end.
    if (next < frames.size() && frames[next].index == frame) return frames[next].delta;
    return std::nullopt;
}

} // namespace platform
