// Writes a Windows .ico file, a PNG image or raw RGBA pixels of any square
// size, or an SVG picture from a text picture: a palette of up to 16 letters
// with their colours and a grid of those letters, "." transparent. Every
// host's icon is drawn from this one reading of the picture. Runs on the build
// machine: standard C++ only.
//
// Usage: MakeIcon PICTURE.txt OUTPUT.ico
//        MakeIcon PICTURE.txt OUTPUT.png SIDE
//        MakeIcon PICTURE.txt OUTPUT.rgba SIDE    (8-bit RGBA rows, top first)
//        MakeIcon PICTURE.txt OUTPUT.svg
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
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

void PutBigEndian32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

std::uint32_t Adler32(std::string_view bytes) {
    constexpr std::uint32_t kModulus = 65521;
    std::uint32_t a = 1, b = 0;
    for (const char byte : bytes) {
        a = (a + static_cast<unsigned char>(byte)) % kModulus;
        b = (b + a) % kModulus;
    }
    return b << 16 | a;
}

// Bits packed into bytes least significant first, as deflate packs them.
class BitWriter {
  public:
    void Put(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            if (used == 0) bytes += '\0';
            bytes.back() = static_cast<char>(static_cast<unsigned char>(bytes.back()) |
                                             ((value >> i) & 1) << used);
            used = (used + 1) % 8;
        }
    }
    // A Huffman code goes in from its most significant bit.
    void PutCode(std::uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i)
            Put(code >> i, 1);
    }
    std::string bytes;

  private:
    int used = 0; // bits of the last byte already taken
};

// A literal, a length or the end of the block in deflate's fixed Huffman code.
void PutSymbol(BitWriter& bits, int symbol) {
    if (symbol < 144)
        bits.PutCode(0x30 + symbol, 8);
    else if (symbol < 256)
        bits.PutCode(0x190 + symbol - 144, 9);
    else if (symbol < 280)
        bits.PutCode(symbol - 256, 7);
    else
        bits.PutCode(0xC0 + symbol - 280, 8);
}

// "Repeat `length` bytes from `distance` back", for a distance of 1 to 4.
void PutMatch(BitWriter& bits, int length, int distance) {
    static constexpr int kBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                    31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static constexpr int kExtraBits[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    int code = std::size(kBase) - 1;
    while (kBase[code] > length)
        --code;
    PutSymbol(bits, 257 + code);
    bits.Put(static_cast<std::uint32_t>(length - kBase[code]), kExtraBits[code]);
    bits.PutCode(static_cast<std::uint32_t>(distance - 1), 5);
}

// A zlib stream of one deflate block in the fixed code, whose only matches
// repeat the last byte or the last pixel: enough for the filtered rows of a
// picture drawn in runs of a few colours, where most bytes are zero.
std::string RunsZlib(std::string_view data) {
    constexpr int kLongestMatch = 258;
    BitWriter bits;
    bits.Put(1, 1); // the last block
    bits.Put(1, 2); // in the fixed code
    for (std::size_t at = 0; at < data.size();) {
        int longest = 0, distance = 0;
        for (const int back : {1, 4}) {
            if (at < static_cast<std::size_t>(back)) continue;
            int length = 0;
            while (length < kLongestMatch && at + length < data.size() &&
                   data[at + length] == data[at + length - back])
                ++length;
            if (length > longest) longest = length, distance = back;
        }
        if (longest >= 3) {
            PutMatch(bits, longest, distance);
            at += static_cast<std::size_t>(longest);
        } else {
            PutSymbol(bits, static_cast<unsigned char>(data[at++]));
        }
    }
    PutSymbol(bits, 256); // the end of the block
    std::string out = "\x78\x01" + bits.bytes;
    PutBigEndian32(out, Adler32(data));
    return out;
}

void PutChunk(std::string& png, std::string_view type, std::string_view data) {
    PutBigEndian32(png, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type) + std::string(data);
    png += typed;
    PutBigEndian32(png, Crc32(typed));
}

// The picture `side` pixels square as 8-bit RGBA rows, scaled by nearest
// neighbour so that its pixels stay sharp.
bool ScaledPixels(const Picture& picture, int side, std::string& pixels) {
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const char letter = picture.rows[y * kSide / side][x * kSide / side];
            if (letter == kTransparent) {
                pixels.append(4, '\0');
                continue;
            }
            const int index = PaletteIndex(picture, letter);
            if (index < 0)
                return Fail(std::string("letter '") + letter + "' is not in the palette");
            const std::uint32_t rgb = picture.colours[index];
            pixels += static_cast<char>((rgb >> 16) & 0xFF);
            pixels += static_cast<char>((rgb >> 8) & 0xFF);
            pixels += static_cast<char>(rgb & 0xFF);
            pixels += '\xFF';
        }
    }
    return true;
}

// An 8-bit RGBA PNG of the scaled picture.
bool BuildPng(const Picture& picture, int side, std::string& png) {
    std::string pixels;
    if (!ScaledPixels(picture, side, pixels)) return false;
    std::string rows;
    const std::size_t rowBytes = static_cast<std::size_t>(side) * 4;
    // Each row as its difference from the row above (PNG's "Up" filter), so
    // that a row repeating the last is all zeros.
    for (std::size_t at = 0; at < pixels.size(); at += rowBytes) {
        rows += '\x02';
        for (std::size_t i = at; i < at + rowBytes; ++i)
            rows += static_cast<char>(pixels[i] - (i >= rowBytes ? pixels[i - rowBytes] : 0));
    }
    std::string header;
    PutBigEndian32(header, static_cast<std::uint32_t>(side));
    PutBigEndian32(header, static_cast<std::uint32_t>(side));
    // 8 bits a channel, RGBA, deflate, the adaptive filter set, no interlacing.
    header += std::string{'\x08', '\x06', '\x00', '\x00', '\x00'};
    png = "\x89PNG\r\n\x1A\n";
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", RunsZlib(rows));
    PutChunk(png, "IEND", "");
    return true;
}

// One square per pixel, runs of one colour along a row as one rectangle, drawn
// with crisp edges so that the picture stays sharp when scaled.
bool BuildSvg(const Picture& picture, std::string& svg) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::string side = std::to_string(kSide);
    svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + side + " " + side +
          "\" width=\"" + side + "\" height=\"" + side + "\" shape-rendering=\"crispEdges\">";
    for (int y = 0; y < kSide; ++y) {
        const std::string& row = picture.rows[y];
        for (int x = 0; x < kSide;) {
            const char letter = row[x];
            int end = x + 1;
            while (end < kSide && row[end] == letter)
                ++end;
            if (letter != kTransparent) {
                const int index = PaletteIndex(picture, letter);
                if (index < 0)
                    return Fail(std::string("letter '") + letter + "' is not in the palette");
                std::string colour = "#";
                for (int shift = 20; shift >= 0; shift -= 4)
                    colour += kHex[(picture.colours[index] >> shift) & 0xF];
                svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                       "\" width=\"" + std::to_string(end - x) + "\" height=\"1\" fill=\"" +
                       colour + "\"/>";
            }
            x = end;
        }
    }
    svg += "</svg>\n";
    return true;
}

bool Write(const char* path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return Fail(std::string("cannot write ") + path);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view output = argc >= 3 ? argv[2] : "";
    const bool png = output.ends_with(".png");
    const bool raw = output.ends_with(".rgba");
    if (argc != (png || raw ? 4 : 3)) {
        std::cerr << "usage: MakeIcon PICTURE.txt OUTPUT.ico\n"
                     "       MakeIcon PICTURE.txt OUTPUT.png SIDE\n"
                     "       MakeIcon PICTURE.txt OUTPUT.rgba SIDE\n"
                     "       MakeIcon PICTURE.txt OUTPUT.svg\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) return Fail(std::string("cannot read ") + argv[1]), 1;
    Picture picture;
    if (!ReadPicture(in, picture)) return 1;
    if (png || raw) {
        const int side = std::atoi(argv[3]);
        if (side < 1 || side > 1024) return Fail("SIDE is 1 to 1024 pixels"), 2;
        std::string image;
        const bool built =
            png ? BuildPng(picture, side, image) : ScaledPixels(picture, side, image);
        return built && Write(argv[2], image) ? 0 : 1;
    }
    std::string image;
    if (output.ends_with(".svg")) return BuildSvg(picture, image) && Write(argv[2], image) ? 0 : 1;
    if (!BuildImage(picture, image)) return 1;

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
    return Write(argv[2], file) ? 0 : 1;
}
