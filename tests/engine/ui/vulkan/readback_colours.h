#pragma once
// Colours of what the lavapipe tests draw and read back: texels of the asset images they
// draw, pixels of a B8G8R8A8 back buffer, and the straight-alpha blend between them.
// Test-only.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <vector>

#include "engine/graphics/dds_reader.h"

namespace vyre::ui::testing {

struct rgb {
    int r = 0;
    int g = 0;
    int b = 0;

    friend bool operator==(const rgb&, const rgb&) = default;
    friend std::ostream& operator<<(std::ostream& out, const rgb& c) {
        return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
    }
};

// Within one step of UNORM rounding on every channel.
inline bool near(const rgb& a, const rgb& b) {
    return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1;
}

// `source` with alpha `alpha` (0 to 1) over `below`.
inline rgb blend(const rgb& source, double alpha, const rgb& below) {
    const auto mix = [alpha](int s, int d) {
        return static_cast<int>(std::lround(s * alpha + d * (1.0 - alpha)));
    };
    return {mix(source.r, below.r), mix(source.g, below.g), mix(source.b, below.b)};
}

inline rgb unorm(const float colour[4]) {
    const auto channel = [](float c) { return static_cast<int>(std::lround(c * 255.0f)); };
    return {channel(colour[0]), channel(colour[1]), channel(colour[2])};
}

// Level 0 of an R8G8B8A8 DDS file.
class asset_image {
public:
    explicit asset_image(const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        const std::vector<char> chars{std::istreambuf_iterator<char>(file), {}};
        m_bytes.resize(chars.size());
        std::memcpy(m_bytes.data(), chars.data(), chars.size());
        const graphics::dds_image image = graphics::parse_dds(m_bytes, 0);
        width = static_cast<int>(image.desc.width);
        height = static_cast<int>(image.desc.height);
        m_texels = static_cast<const std::uint8_t*>(image.levels[0].data);
        m_pitch = static_cast<int>(image.levels[0].row_pitch);
    }

    // What a linear, clamped sampler reads at (u, v), before rounding to 8 bits.
    rgb sample(double u, double v) const {
        const double x = u * width - 0.5;
        const double y = v * height - 0.5;
        const int x0 = static_cast<int>(std::floor(x));
        const int y0 = static_cast<int>(std::floor(y));
        const double fx = x - x0;
        const double fy = y - y0;
        double sums[3] = {0, 0, 0};
        for (int j = 0; j < 2; ++j) {
            for (int i = 0; i < 2; ++i) {
                const double weight = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
                const rgb texel = colour(clamped(x0 + i, width), clamped(y0 + j, height));
                sums[0] += weight * texel.r;
                sums[1] += weight * texel.g;
                sums[2] += weight * texel.b;
            }
        }
        return {static_cast<int>(std::lround(sums[0])), static_cast<int>(std::lround(sums[1])),
                static_cast<int>(std::lround(sums[2]))};
    }

    rgb colour(int x, int y) const {
        const std::uint8_t* t = m_texels + y * m_pitch + x * 4;
        return {t[0], t[1], t[2]};
    }
    double alpha(int x, int y) const { return m_texels[y * m_pitch + x * 4 + 3] / 255.0; }
    // The texel blended over `below`.
    rgb over(int x, int y, const rgb& below) const { return blend(colour(x, y), alpha(x, y), below); }

    int width = 0;
    int height = 0;

private:
    static int clamped(int i, int size) { return i < 0 ? 0 : i >= size ? size - 1 : i; }

    std::vector<std::byte> m_bytes;
    const std::uint8_t* m_texels = nullptr;
    int m_pitch = 0;
};

// A pixel of a B8G8R8A8 image `width` pixels wide.
inline rgb back_buffer_pixel(const std::vector<std::uint8_t>& pixels, int width, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
    return {pixels[at + 2], pixels[at + 1], pixels[at]};
}

} // namespace vyre::ui::testing
