/*
 * Reads and writes RGBA images in the PAM format and compares two images pixel by pixel. In memory
 * the pixels are BGRA, so reading and writing both swap red and blue. File errors are thrown with
 * the path in front, while differences between images come back as text.
 */
#include "tests/engine/graphics/rendering/reference_image.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vyre::graphics::rendering::testing {

bgra_image read_pam(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot open the reference image");
    std::string line;
    bgra_image image;
    int depth = 0;
    std::getline(in, line);
    if (line != "P7") throw std::runtime_error(path + ": not a PAM file");
    // Keys other than the three below are passed over. The getline that takes ENDHDR also takes
    // its newline, so the stream then stands on the first pixel byte.
    while (std::getline(in, line) && line != "ENDHDR") {
        std::istringstream fields(line);
        std::string key;
        fields >> key;
        if (key == "WIDTH") fields >> image.width;
        if (key == "HEIGHT") fields >> image.height;
        if (key == "DEPTH") fields >> depth;
    }
    // Checked before the buffer is allocated: the limits keep it to 4096 * 4096 * 4 bytes, or 64
    // MiB, whatever the header claims.
    if (depth != 4 || image.width <= 0 || image.height <= 0 || image.width > 4096 ||
        image.height > 4096) {
        throw std::runtime_error(path + ": expected an RGBA image of a sensible size");
    }
    std::vector<std::uint8_t> rgba(std::size_t(image.width) * std::size_t(image.height) * 4);
    if (!in.read(reinterpret_cast<char*>(rgba.data()), std::streamsize(rgba.size()))) {
        throw std::runtime_error(path + ": the pixel data is shorter than the header says");
    }
    image.pixels = rgba;
    // The copy already has green and alpha in place, so only bytes 0 and 2 change: 10 20 30 255
    // becomes 30 20 10 255.
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        image.pixels[i] = rgba[i + 2];
        image.pixels[i + 2] = rgba[i];
    }
    return image;
}

void write_pam(const std::string& path, const bgra_image& image) {
    std::ofstream out(path, std::ios::binary);
    out << "P7\nWIDTH " << image.width << "\nHEIGHT " << image.height
        << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    std::vector<std::uint8_t> rgba = image.pixels;
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = image.pixels[i + 2];
        rgba[i + 2] = image.pixels[i];
    }
    out.write(reinterpret_cast<const char*>(rgba.data()), std::streamsize(rgba.size()));
    // A stream that failed to open stays failed and ignores later writes, so this one check also
    // covers the opening.
    if (!out) throw std::runtime_error(path + ": cannot write the image");
}

// Returns an empty string when the images match, otherwise a report. A channel may be off by the
// tolerance itself: with 2, 100 against 102 passes and 103 differs.
std::string compare_images(const bgra_image& expected, const bgra_image& actual, int tolerance) {
    if (expected.width != actual.width || expected.height != actual.height ||
        expected.pixels.size() != actual.pixels.size()) {
        return "the images differ in size";
    }
    std::ostringstream report;
    int differing = 0;
    for (std::size_t i = 0; i < expected.pixels.size(); i += 4) {
        bool differs = false;
        for (std::size_t c = 0; c < 4; ++c) {
            differs |= std::abs(int(expected.pixels[i + c]) - int(actual.pixels[i + c])) > tolerance;
        }
        if (!differs) continue;
        // Lists the first eight differing pixels; later ones are only counted, for the total at
        // the end.
        if (differing++ < 8) {
            // Turns the byte offset into x and y: at width 4, offset 24 is pixel 6, reported as
            // (2, 1).
            const std::size_t pixel = i / 4;
            report << "(" << pixel % std::size_t(expected.width) << ", "
                   << pixel / std::size_t(expected.width) << ") expected BGRA";
            for (std::size_t c = 0; c < 4; ++c) report << " " << int(expected.pixels[i + c]);
            report << ", got";
            for (std::size_t c = 0; c < 4; ++c) report << " " << int(actual.pixels[i + c]);
            report << "\n";
        }
    }
    if (differing == 0) return {};
    report << differing << " pixels differ";
    return report.str();
}

} // namespace vyre::graphics::rendering::testing
