// Draws the game's icon at the sizes the freedesktop icon theme asks for, with the game's own painter:
//     pawline_icons OUTPUT_FOLDER
// writes OUTPUT_FOLDER/hicolor/<size>x<size>/apps/com.pawline.Pawline.png for each size.

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/render/game_icon.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pawline_icons OUTPUT_FOLDER\n");
        return 2;
    }
    namespace fs = std::filesystem;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const fs::path folder = fs::path(argv[1]) / "hicolor" / name / "apps";
        std::error_code ec;
        fs::create_directories(folder, ec);
        std::string error;
        if (!pawline::saveGameIcon(size, (folder / "com.pawline.Pawline.png").string(), error)) {
            std::fprintf(stderr, "pawline_icons: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
