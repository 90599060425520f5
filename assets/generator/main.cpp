// Writes the game's pictures and sound into the directory given as the only argument.
// Everything is computed, nothing is random, so every run writes the same bytes.
#include "binary.h"
#include "bmp.h"
#include "pictures.h"
#include "png.h"
#include "wav.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

// Exits with status 2 on a wrong argument count and with 1 on any exception from the writers.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " OUTPUT_DIRECTORY\n";
        return 2;
    }
    // Only the icons subdirectory is created here; the other files are written straight into the
    // given directory.
    const std::string dir = std::string(argv[1]) + "/";
    try {
        using namespace gen;
        writeIndexedBmp(dir + "background.bmp", makeBackground(), 8);
        writeIndexedBmp(dir + "alphabet.bmp", makeAlphabet(), 8);
        writeIndexedBmp(dir + "title.bmp", makeTitle(), 8);
        writeIndexedBmp(dir + "icon.bmp", makeIcon(), 4);

        // Each animation strip puts kFrames square frames of kFrameSize side by side.
        const int stripWidth = kFrameSize * kFrames;
        const IndexedImage bomb = makeBomb();
        // Expands the bomb's indices back into colours, so its mask comes from exactly the colours
        // written to bomb.bmp.
        std::vector<Rgb> bombColours;
        for (std::uint8_t index : bomb.pixels)
            bombColours.push_back(bomb.palette[index]);
        writeIndexedBmp(dir + "bomb.bmp", bomb, 8);
        writeIndexedBmp(dir + "bombmask.bmp", maskOf(stripWidth, kFrameSize, bombColours), 1);

        const std::vector<Rgb> restore = makeRestore();
        writeRgbBmp(dir + "restore.bmp", stripWidth, kFrameSize, restore);
        writeIndexedBmp(dir + "restoremask.bmp", maskOf(stripWidth, kFrameSize, restore), 8);

        writeIndexedBmp(dir + "target.bmp", makeTarget(), 1);
        writeWav(dir + "bomb.wav", makeExplosion());

        // The desktop's icons: the window icon's design at the theme's sizes.
        std::filesystem::create_directories(dir + "icons");
        // Each PNG size repaints the icon at that size rather than scaling one bitmap.
        for (int size : {16, 32, 48, 64, 128, 256})
            writeRgbaPng(dir + "icons/" + std::to_string(size) + ".png", size, size,
                         makeIconRgba(size));
        const std::string svg = makeIconSvg();
        // The SVG text is saved byte for byte.
        saveFile(dir + "icons/scalable.svg", std::vector<std::uint8_t>(svg.begin(), svg.end()));
    } catch (const std::exception& e) {
        std::cerr << "asset-generator: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
