// Reads arbitrary bytes as a bitmap font's glyph table. Any input must end in a table or
// an engine error, never in a crash, a hang or an allocation beyond the input's size.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/exceptions.h"
#include "engine/graphics/tools/glyph_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        vyre::graphics::tools::parse_glyph_table(
            std::as_bytes(std::span(data, size)), L"fuzz input");
    } catch (const vyre::exceptions::contextual_exception&) {
    }
    return 0;
}
