// Feeds arbitrary bytes as a DDS file to the shared reader, with every halve count from 0 to
// 3, and reads every byte of every level it hands out. Graphics errors are fine outcomes;
// crashes, hangs, reads past the input and sanitizer reports are not.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/graphics/dds_reader.h"
#include "engine/graphics/graphics_error.h"

namespace {

std::uint8_t sum_levels(const vyre::graphics::dds_image& image) {
    std::uint8_t sum = 0;
    for (const vyre::graphics::subresource_data& level : image.levels) {
        const auto* bytes = static_cast<const std::uint8_t*>(level.data);
        for (std::uint32_t i = 0; i < level.slice_pitch; ++i) sum += bytes[i];
    }
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = std::as_bytes(std::span(data, size));
    volatile std::uint8_t sink = 0;
    for (int halve = 0; halve < 4; ++halve) {
        try {
            sink = sink + sum_levels(vyre::graphics::parse_dds(file, halve));
        } catch (const vyre::graphics::graphics_exception& error) {
            (void)error.what();
            return 0;
        }
    }
    return 0;
}
