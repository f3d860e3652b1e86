// atlaspack: packs PNGs into atlas pages plus a JSON index; sprite names are the file stems.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Log.h"
#include "tools/assetlib/AtlasBuilder.h"

// Reads the pivots, loads and adds each image, builds the atlas and writes the pages and the
// index. Only bad arguments or a bad pivot file end the run early. Later problems are logged and
// clear ok, while the remaining sprites are still packed and written, so output files may exist
// even when the exit code is 1.
int main(int argc, char** argv) {
    CLI::App app{"Packs PNG sprites into atlas pages and a JSON index"};
    std::filesystem::path outDir, pivotFile;
    std::string name = "sprites";
    int maxSize = 2048, padding = 2;
    std::vector<std::filesystem::path> inputs;
    app.add_option("--out", outDir, "output folder")->required();
    app.add_option("--name", name, "base name of the pages and the JSON");
    app.add_option("--max", maxSize, "largest page side in pixels")->check(CLI::Range(16, 8192));
    app.add_option("--padding", padding, "pixels between sprites")->check(CLI::Range(0, 64));
    app.add_option("--pivots", pivotFile, "file of 'name pivotX pivotY' lines");
    app.add_option("inputs", inputs, "PNG files")->required();
    // This macro returns from main by itself on a bad argument, and also after printing the text
    // for --help.
    CLI11_PARSE(app, argc, argv);

    tools::AtlasBuilder::Pivots pivots;
    if (!pivotFile.empty()) {
        std::ifstream f(pivotFile);
        std::stringstream text;
        text << f.rdbuf();
        std::string error;
        auto parsed = tools::AtlasBuilder::ParsePivots(text.str(), pivotFile.string(), error);
        // A file that cannot be opened yields empty text, which may well parse, so the stream is
        // tested too. An empty error then means that reading failed rather than parsing.
        if (!f || !parsed) {
            platform::Log::Error("atlaspack: ", error.empty() ? "cannot read " + pivotFile.string() : error);
            return 1;
        }
        pivots = std::move(*parsed);
    }

    tools::AtlasBuilder builder(maxSize, padding);
    bool ok = true;
    for (const auto& path : inputs) {
        auto image = tools::PngImage::Load(path);
        if (!image) {
            ok = false;
            continue;
        }
        // Folder and extension are dropped, so a/hero.png and b/hero.png clash as "hero". The
        // pivot lookup uses the same short name.
        const std::string sprite = path.stem().string();
        auto pivot = pivots.find(sprite);
        const auto [px, py] = pivot != pivots.end() ? pivot->second : std::pair{0.5f, 0.5f};
        if (!builder.Add(sprite, std::move(*image), px, py)) {
            platform::Log::Error("atlaspack: two inputs are named ", sprite);
            ok = false;
        }
    }
    const auto result = builder.Build(name);
    for (const auto& e : result.errors) platform::Log::Error("atlaspack: ", e);
    ok = ok && result.errors.empty();

    std::error_code ec;
    // The error_code overload does not throw. If the folder is missing afterwards, saving the
    // pages and the JSON fails and reports it.
    std::filesystem::create_directories(outDir, ec);
    // Save stands to the left of && so that every page is still written after one has failed.
    for (std::size_t p = 0; p < result.pages.size(); ++p)
        ok = result.pages[p].Save(outDir / tools::AtlasBuilder::PageFile(name, static_cast<int>(p))) && ok;
    std::ofstream json(outDir / (name + ".json"), std::ios::trunc);
    json << result.json.dump(1) << "\n";
    if (!json) {
        platform::Log::Error("atlaspack: cannot write ", (outDir / (name + ".json")).string());
        ok = false;
    }
    if (ok)
        platform::Log::Info("atlaspack: ", result.json["sprites"].size(), " sprites on ", result.pages.size(),
                            " page(s)");
    return ok ? 0 : 1;
}
