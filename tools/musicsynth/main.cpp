// musicsynth: renders one .notes file to a loopable 16-bit stereo 44100 Hz WAV.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Log.h"
#include "tools/assetlib/MusicSynth.h"
#include "tools/assetlib/NoteParser.h"
#include "tools/assetlib/WavWriter.h"

// Reads the whole input, parses it, renders it and only then hands over the output path, so a
// failed read or parse writes no WAV.
int main(int argc, char** argv) {
    CLI::App app{"Renders a .notes file to a looping WAV"};
    std::filesystem::path in, out;
    app.add_option("input", in, ".notes file")->required();
    app.add_option("output", out, ".wav file")->required();
    // This macro returns from main by itself when an argument is missing or help is asked for.
    CLI11_PARSE(app, argc, argv);

    std::ifstream f(in);
    if (!f) {
        platform::Log::Error("musicsynth: cannot read ", in.string());
        return 1;
    }
    std::stringstream text;
    text << f.rdbuf();
    auto parsed = tools::NoteParser::Parse(text.str(), in.filename().string());
    if (!parsed.song) {
        platform::Log::Error("musicsynth: ", parsed.error);
        return 1;
    }
    const auto samples = tools::MusicSynth::Render(*parsed.song);
    // The 2 is the channel count; success turns into exit code 0, failure into 1.
    return tools::WavWriter::Write(out, samples, 2, tools::WavWriter::kSampleRate) ? 0 : 1;
}
