/*
 * Reads an effect line by line into a local SfxParams that starts with its defaults, so a key may
 * be left out and a repeated key keeps its last value. TextScan splits the lines and converts the
 * numbers, and the first word decides how the rest is read. The first error ends the parse and
 * returns no params. Checks on the values run after the last line, since the length depends on
 * several keys.
 */
#include "tools/assetlib/SfxParser.h"

#include <map>

#include "platform/Str.h"
#include "tools/assetlib/TextScan.h"

namespace tools {

SfxParser::Result SfxParser::Parse(std::string_view text, std::string_view fileName) {
    SfxParams p;
    // Maps each plain number key to the field it fills. The pointers lead into the local p, so the
    // map must not outlive it. A new float parameter needs only an entry here, plus a check below
    // if its range matters.
    const std::map<std::string, float*, std::less<>> floats = {
        {"freq", &p.freq},         {"freq_min", &p.freqMin},       {"freq_max", &p.freqMax},
        {"slide", &p.slide},       {"slide_accel", &p.slideAccel}, {"duty", &p.duty},
        {"duty_slide", &p.dutySlide}, {"attack", &p.attack},       {"sustain", &p.sustain},
        {"decay", &p.decay},       {"punch", &p.punch},            {"vibrato_depth", &p.vibratoDepth},
        {"vibrato_rate", &p.vibratoRate}, {"step_time", &p.stepTime}, {"lowpass", &p.lowpass},
        {"lowpass_slide", &p.lowpassSlide}, {"highpass", &p.highpass}, {"mix_ratio", &p.mixRatio},
        {"mix", &p.mix},           {"volume", &p.volume},          {"duration", &p.duration},
    };
    auto fail = [&](int line, std::string_view why) { return Result{std::nullopt, TextScan::Where(fileName, line, why)}; };

    int lineNo = 0;
    std::size_t pos = 0;
    // With <= the last line is read even without a newline at its end; pos then becomes
    // text.size() + 1 and the loop stops. Blank and comment lines are counted before they are
    // skipped, so line numbers match the file.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        ++lineNo;
        const auto words = TextScan::Words(text.substr(pos, end - pos));
        pos = end + 1;
        if (words.empty()) continue;
        const std::string& key = words[0];
        if (key == "wave" || key == "mix_wave") {
            auto w = words.size() == 2 ? Oscillator::Parse(words[1]) : std::nullopt;
            if (!w) return fail(lineNo, platform::Str("'", key, "' wants one of sine square saw triangle noise"));
            (key == "wave" ? p.wave : p.mixWave) = *w;
        } else if (key == "steps") {
            // A later steps line replaces the earlier one, and the key with no numbers leaves the
            // list empty, which turns stepping off.
            p.steps.clear();
            for (std::size_t i = 1; i < words.size(); ++i) {
                auto v = TextScan::Float(words[i]);
                if (!v) return fail(lineNo, platform::Str("bad semitone '", words[i], "' in steps"));
                p.steps.push_back(*v);
            }
        } else if (key == "seed") {
            auto v = words.size() == 2 ? TextScan::Int(words[1]) : std::nullopt;
            if (!v || *v < 0) return fail(lineNo, "'seed' wants one whole number >= 0");
            p.seed = static_cast<unsigned>(*v);
        } else if (auto it = floats.find(key); it != floats.end()) {
            auto v = words.size() == 2 ? TextScan::Float(words[1]) : std::nullopt;
            if (!v) return fail(lineNo, platform::Str("'", key, "' wants one number"));
            *it->second = *v;
        } else {
            return fail(lineNo, platform::Str("unknown key '", key, "'"));
        }
    }
    // From here on errors carry the number of the last line, because the value may come from any
    // line or from a default.
    if (p.freq <= 0.0f) return fail(lineNo, "freq must be above 0");
    if (p.attack < 0.0f || p.sustain < 0.0f || p.decay < 0.0f || p.duration < 0.0f)
        return fail(lineNo, "times must not be negative");
    // A duration above 0 replaces the sum of the stages; the defaults give 0.01 + 0.1 + 0.2 = 0.31
    // seconds. The upper limit also bounds the buffer that SfxSynth::Render allocates.
    if (p.Length() <= 0.0f || p.Length() > 10.0f) return fail(lineNo, "length must be in (0, 10] seconds");
    // SfxSynth::Render divides by this value.
    if (p.stepTime <= 0.0f) return fail(lineNo, "step_time must be above 0");
    return Result{p, {}};
}

} // namespace tools
