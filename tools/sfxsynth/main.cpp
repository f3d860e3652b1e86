// sfxsynth: renders one .sfx parameter file to a 16-bit mono 44100 Hz WAV.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Log.h"
#include "tools/assetlib/SfxParser.h"
#include "tools/assetlib/SfxSynth.h"
#include "tools/assetlib/WavWriter.h"

// Runs read, parse, render and write in that order; the output path is first used by the last
// step, so bad input leaves an earlier WAV alone.
int main(int argc, char** argv) {
    CLI::App app{"Renders a .sfx file to WAV"};
    std::filesystem::path in, out;
    app.add_option("input", in, ".sfx file")->required();
    app.add_option("output", out, ".wav file")->required();
    // Can end main here with CLI11's own exit code, for instance on a missing path.
    CLI11_PARSE(app, argc, argv);

    std::ifstream f(in);
    if (!f) {
        platform::Log::Error("sfxsynth: cannot read ", in.string());
        return 1;
    }
    std::stringstream text;
    text << f.rdbuf();
    auto parsed = tools::SfxParser::Parse(text.str(), in.filename().string());
    // No params means the parse failed, and error holds the text to log.
    if (!parsed.params) {
        platform::Log::Error("sfxsynth: ", parsed.error);
        return 1;
    }
    const auto samples = tools::SfxSynth::Render(*parsed.params);
    // One channel, and a true result becomes exit code 0.
    return tools::WavWriter::Write(out, samples, 1, tools::WavWriter::kSampleRate) ? 0 : 1;
}
