// Writes a Windows .ico file from a text picture: a palette of up to 16
// letters with their colours and a grid of those letters, "." transparent.
// Runs on the build machine: standard C++ only.
//
// Usage: MakeIcon PICTURE.txt OUTPUT.ico
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 32;
constexpr int kColours = 16;
constexpr char kTransparent = '.';

struct Picture {
    std::array<char, kColours> letters{};
    std::array<std::uint32_t, kColours> colours{}; // 0xRRGGBB
    int paletteSize = 0;
    std::vector<std::string> rows;
};

bool Fail(const std::string& message) {
    std::cerr << "MakeIcon: " << message << "\n";
    return false;
}

bool ReadPicture(std::istream& in, Picture& picture) {
    enum class Section { None, Palette, Image } section = Section::None;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        if (line == "palette") {
            section = Section::Palette;
        } else if (line == "image") {
            section = Section::Image;
        } else if (section == Section::Palette) {
            std::istringstream fields(line);
            std::string letter, colour;
            fields >> letter >> colour;
            if (letter.size() != 1 || letter[0] == kTransparent || colour.size() != 6)
                return Fail(where + "a palette line is a letter and RRGGBB");
            if (picture.paletteSize == kColours) return Fail(where + "more than 16 colours");
            picture.letters[picture.paletteSize] = letter[0];
            picture.colours[picture.paletteSize] = std::stoul(colour, nullptr, 16);
            ++picture.paletteSize;
        } else if (section == Section::Image) {
            if (line.size() != kSide) return Fail(where + "a row is 32 letters");
            picture.rows.push_back(line);
        } else {
            return Fail(where + "expected \"palette\"");
        }
    }
    if (picture.rows.size() != kSide) return Fail("the image needs 32 rows");
    return true;
}

int PaletteIndex(const Picture& picture, char letter) {
    for (int i = 0; i < picture.paletteSize; ++i)
        if (picture.letters[i] == letter) return i;
    return -1;
}

void Put16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// One 4-bit image: BITMAPINFOHEADER, palette, colour rows and mask rows, both
// bottom-up; a mask bit of 1 lets the background show through.
bool BuildImage(const Picture& picture, std::string& image) {
    constexpr int kColourRowBytes = kSide / 2;
    constexpr int kMaskRowBytes = 4; // 32 bits, already a multiple of four bytes
    Put32(image, 40);
    Put32(image, kSide);
    Put32(image, kSide * 2); // colour and mask together
    Put16(image, 1);
    Put16(image, 4);
    Put32(image, 0);
    Put32(image, (kColourRowBytes + kMaskRowBytes) * kSide);
    Put32(image, 0);
    Put32(image, 0);
    Put32(image, kColours);
    Put32(image, 0);
    for (int i = 0; i < kColours; ++i) {
        const std::uint32_t rgb = picture.colours[i];
        image += static_cast<char>(rgb & 0xFF); // stored blue, green, red, reserved
        image += static_cast<char>((rgb >> 8) & 0xFF);
        image += static_cast<char>((rgb >> 16) & 0xFF);
        image += '\0';
    }
    std::string mask;
    for (int row = kSide - 1; row >= 0; --row) {
        std::uint32_t maskBits = 0;
        for (int column = 0; column < kSide; column += 2) {
            int pair[2] = {0, 0};
            for (int half = 0; half < 2; ++half) {
                const char letter = picture.rows[row][column + half];
                if (letter == kTransparent) {
                    maskBits |= 0x80000000u >> (column + half);
                    continue;
                }
                pair[half] = PaletteIndex(picture, letter);
                if (pair[half] < 0)
                    return Fail(std::string("letter '") + letter + "' is not in the palette");
            }
            image += static_cast<char>(pair[0] << 4 | pair[1]);
        }
        for (int shift = 24; shift >= 0; shift -= 8) // most significant bit is the leftmost pixel
            mask += static_cast<char>((maskBits >> shift) & 0xFF);
    }
    image += mask;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: MakeIcon PICTURE.txt OUTPUT.ico\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) return Fail(std::string("cannot read ") + argv[1]), 1;
    Picture picture;
    std::string image;
    if (!ReadPicture(in, picture) || !BuildImage(picture, image)) return 1;

    std::string file;
    Put16(file, 0); // reserved
    Put16(file, 1); // an icon
    Put16(file, 1); // one image
    file += static_cast<char>(kSide);
    file += static_cast<char>(kSide);
    file += static_cast<char>(kColours);
    file += '\0';
    Put16(file, 1); // planes
    Put16(file, 4); // bits per pixel
    Put32(file, static_cast<std::uint32_t>(image.size()));
    Put32(file, 6 + 16); // the image follows the directory
    file += image;

    std::ofstream out(argv[2], std::ios::binary);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    if (!out) return Fail(std::string("cannot write ") + argv[2]), 1;
    return 0;
}
