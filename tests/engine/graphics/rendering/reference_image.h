#pragma once
// Reference images of the renderer tests: B8G8R8A8 readbacks kept as PAM files (RGBA, one
// byte per channel), compared per channel within a tolerance. Test-only.
#include <cstdint>
#include <string>
#include <vector>

namespace vyre::graphics::rendering::testing {

struct bgra_image {
    int width = 0;
    int height = 0;
    // B, G, R, A per pixel, row after row.
    std::vector<std::uint8_t> pixels;
};

// Throws std::runtime_error naming the file for a missing or malformed file.
bgra_image read_pam(const std::string& path);
void write_pam(const std::string& path, const bgra_image& image);

// "" when every channel of every pixel is within `tolerance`; otherwise the size mismatch,
// or the first differing pixels with their coordinates and the number that differ.
std::string compare_images(const bgra_image& expected, const bgra_image& actual, int tolerance);

} // namespace vyre::graphics::rendering::testing
