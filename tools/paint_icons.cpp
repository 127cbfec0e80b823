// Writes the page's home-screen icons, painted by the game's own painter:
//   paint_icons OUT_DIR  ->  OUT_DIR/icon-192.png, OUT_DIR/icon-512.png, OUT_DIR/icon-180.png
#include <cstdio>
#include <string>

#include "engine/render/PngFile.h"
#include "engine/render/TextRaster.h"
#include "game/content/AppIcon.h"

// Paints the icon at 180, 192 and 512 pixels square, writes each as a PNG and prints its path.
// Text rasterising is set up before any painting. The first failure ends the run with 1, leaving
// icons already written in place; a wrong argument count gives 2.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: paint_icons OUT_DIR\n");
        return 2;
    }
    std::string error;
    if (!eng::TextRaster::init(&error)) {
        std::fprintf(stderr, "paint_icons: %s\n", error.c_str());
        return 1;
    }
    for (const int size : {180, 192, 512}) {
        const auto picture = AppIcon::paint(size);
        const std::string path = std::string(argv[1]) + "/icon-" + std::to_string(size) + ".png";
        if (!eng::writePng(path, picture->pixels(), size, size, &error)) {
            std::fprintf(stderr, "paint_icons: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
