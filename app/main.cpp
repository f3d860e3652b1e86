// novaraider: the game's executable. Parses the command line and runs the game on a backend.
#include "app/Game.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    Options options;
    if (auto code = ParseOptions(argc, argv, options)) return *code;
    return RunGame(options);
}
