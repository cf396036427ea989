/*
 * Loads, saves and evaluates an animation curve stored as sparse wavelet coefficients. Reading
 * collects the chunks in a temporary body, checks every block against the size and the value
 * count, sorts the blocks and hands the result to assign. There the coefficients are turned into
 * samples once, and value_at then works from those samples and the timing. Writing goes back to
 * the coefficients, so the samples are never stored.
 */
#include "engine/scenestore/uniform_wavelet_sample_sequence_value_source.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/scenestore/iff_chunk_reader.h"
#include "engine/scenestore/iff_chunk_writer.h"
#include "engine/scenestore/scenestore_exception.h"
#include "engine/scenestore/wavelet_sample_cache.h"

namespace vyre::scenestore {

namespace detail {

// The second number is what is left between the block's start and the curve's size. With size 100,
// a block of 5 starting at 98 reports "5, only 2 values needed"; one starting at 110 reports -10,
// hence the signed type.
too_many_values_in_block::too_many_values_in_block(std::int64_t count, std::int64_t needed) {
    set_message(
        format_message("Too many values in block (%1%, only %2% values needed)", count, needed).c_str());
}

invalid_value_count_in_block::invalid_value_count_in_block(std::int64_t count,
                                                           std::int64_t available) {
    set_message(format_message("Invalid value count in block (%1%, %2% values available)", count,
                               available)
                    .c_str());
}

} // namespace detail

namespace {

using source = uniform_wavelet_sample_sequence_value_source<math::wavelet::cubic_traits, float>;
using block = block_sparse_array<float>::block;

constexpr std::uint32_t strt_id = chunk_id("STRT");
constexpr std::uint32_t sdur_id = chunk_id("SDUR");
constexpr std::uint32_t size_id = chunk_id("SIZE");
constexpr std::uint32_t cycl_id = chunk_id("CYCL");
constexpr std::uint32_t coef_id = chunk_id("COEF");
constexpr std::uint32_t blks_id = chunk_id("BLKS");

// Lets samples() return a reference even when nothing has been assigned.
const std::vector<float> no_samples;

std::int64_t signed_difference(std::uint64_t a, std::uint64_t b) {
    return static_cast<std::int64_t>(a) - static_cast<std::int64_t>(b);
}

// The state of one read, replaced into the source only when the whole body was read.
struct body {
    uniform_timing timing;
    std::uint64_t size = 0;
    std::vector<float> values;
    std::vector<block> blocks;
    // The number of values claimed by the blocks so far, which is also the index of the next
    // block's first value.
    std::uint64_t running = 0;

    // "SIZE" and "COEF" must come before "BLKS": the checks use what was read so far.
    void read_blocks(iff_chunk_reader& chunk) {
        // Each entry is two 32-bit numbers, 8 bytes in all; a shorter remainder at the end isn't
        // read as an entry.
        for (std::uint32_t n = chunk.size() / 8; n > 0; --n) {
            const std::uint64_t first = chunk.read_u32();
            const std::uint64_t count = chunk.read_u32();
            // Both numbers were widened to 64 bits, so the sum of two 32-bit values can't wrap
            // round and slip past the check.
            if (first + count > size) {
                throw detail::too_many_values_in_block(static_cast<std::int64_t>(count),
                                                       signed_difference(size, first));
            }
            if (running + count > values.size()) {
                throw detail::invalid_value_count_in_block(
                    static_cast<std::int64_t>(count), signed_difference(values.size(), running));
            }
            // The shift turns a curve index into an index into values. If 6 values are already
            // claimed, a block of 4 starting at 10 gets the range 10 to 14 (end excluded) and
            // shift -4, so index 10 finds value 6. It is negative whenever the gaps before a block
            // outweigh the stored values.
            blocks.push_back({first, first + count, signed_difference(running, first)});
            running += count;
        }
    }

    void read_coefficients(iff_chunk_reader& chunk) {
        // An empty "COEF" is an error. Above that the division rounds down, so 10 bytes give 2
        // values.
        if (chunk.size() < 4) {
            chunk.throw_past_end();
        }
        values = chunk.read_f32_array(chunk.size() / 4);
    }

    void read_size(iff_chunk_reader& chunk) {
        const std::uint32_t n = chunk.read_u32();
        if (n > source::max_samples) {
            throw scenestore_exception(format_message("Too many samples in IFF chunk \"SIZE\" (%1%)", n));
        }
        size = n;
    }

    // A "COEF" or "SIZE" after "BLKS" may have cut away what the blocks refer to.
    void check_blocks() const {
        for (const block& b : blocks) {
            const std::uint64_t count = b.end - b.first;
            if (b.end > size) {
                throw detail::too_many_values_in_block(static_cast<std::int64_t>(count),
                                                       signed_difference(size, b.first));
            }
            // Recovers the value of running at the time the block was read: first 10 with shift -4
            // gives 6.
            const auto used = static_cast<std::uint64_t>(static_cast<std::int64_t>(b.first) + b.shift);
            if (used + count > values.size()) {
                throw detail::invalid_value_count_in_block(static_cast<std::int64_t>(count),
                                                           signed_difference(values.size(), used));
            }
        }
    }
};

} // namespace

const std::vector<float>& source::samples() const { return m_samples ? *m_samples : no_samples; }

// The samples are computed before any member changes, so if that throws, the source keeps its old
// curve. Null coefficients are allowed and leave it without samples.
void source::assign(const uniform_timing& timing,
                    std::shared_ptr<const block_sparse_array<float>> coefficients) {
    std::shared_ptr<const std::vector<float>> samples;
    if (coefficients) {
        samples = std::make_shared<const std::vector<float>>(
            detail::wavelet_sample_cache(coefficients).samples());
    }
    m_timing = timing;
    m_coefficients = std::move(coefficients);
    m_samples = std::move(samples);
}

// The copy shares the coefficients and samples. Both are const behind their pointers, and assign
// replaces the pointers rather than the contents, so neither source can change the other's curve.
std::unique_ptr<animatable_value_source_base> source::clone() const {
    auto copy = std::make_unique<source>();
    copy->m_timing = m_timing;
    copy->m_coefficients = m_coefficients;
    copy->m_samples = m_samples;
    return copy;
}

void source::read(iff_chunk_reader& chunk, read_context& context) {
    body read;
    // A body without "CYCL" keeps the source's present setting; the other timing fields start from
    // their defaults.
    read.timing.cyclic = m_timing.cyclic;
    chunk.for_each_child(context, [&](iff_chunk_reader& child) {
        switch (child.id()) {
        case blks_id: read.read_blocks(child); break;
        case coef_id: read.read_coefficients(child); break;
        case cycl_id: read.timing.cyclic = child.read_u8() != 0; break;
        case sdur_id:
            read.timing.duration = child.read_f32();
            // Derived here because the file holds only the duration; the two must change together.
            read.timing.inverse_duration = 1.0f / read.timing.duration;
            break;
        case size_id: read.read_size(child); break;
        case strt_id: read.timing.start = child.read_f32(); break;
        default: break;
        }
    });
    // Runs after all children are read, since only now are the size and values final.
    read.check_blocks();
    // Files may list blocks in any order; the element lookup needs them ascending.
    std::stable_sort(read.blocks.begin(), read.blocks.end(),
                     [](const block& a, const block& b) { return a.first < b.first; });
    // Sorting the blocks doesn't disturb the values, as each block carries its own shift.
    assign(read.timing, std::make_shared<const block_sparse_array<float>>(
                            read.size, std::move(read.values), std::move(read.blocks)));
}

// "SIZE" and "COEF" must stay ahead of "BLKS", because read_blocks checks each entry against the
// size and values read before it.
void source::write(iff_chunk_writer& chunk, write_context&) const {
    const auto write_chunk = [&](std::uint32_t id, auto&& body) {
        iff_chunk_writer child = chunk.begin(id);
        body(child);
        child.end_chunk();
    };
    write_chunk(strt_id, [&](iff_chunk_writer& c) { c.write_f32(m_timing.start); });
    write_chunk(sdur_id, [&](iff_chunk_writer& c) { c.write_f32(m_timing.duration); });
    const std::uint64_t size = m_coefficients ? m_coefficients->size() : 0;
    write_chunk(size_id, [&](iff_chunk_writer& c) { c.write_u32(static_cast<std::uint32_t>(size)); });
    write_chunk(cycl_id, [&](iff_chunk_writer& c) { c.write_u8(m_timing.cyclic ? 1 : 0); });
    // Values go out block by block, so that each block's values follow those of the blocks
    // before it whatever order the array keeps them in. The reader refuses an empty
    // "COEF", so a curve without stored runs keeps one unused zero value.
    const std::vector<block> no_blocks;
    const std::vector<block>& blocks = m_coefficients ? m_coefficients->blocks() : no_blocks;
    write_chunk(coef_id, [&](iff_chunk_writer& c) {
        std::uint64_t written = 0;
        for (const block& b : blocks) {
            const auto& values = m_coefficients->values();
            for (std::uint64_t i = b.first; i < b.end; ++i) {
                // For a block from 10 to 14 with shift -4 this writes values 6 to 9.
                c.write_f32(values[static_cast<std::size_t>(static_cast<std::int64_t>(i) + b.shift)]);
            }
            written += b.end - b.first;
        }
        // On reading, no block refers to this value, so it has no effect on the curve.
        if (written == 0) c.write_f32(0.0f);
    });
    // Shifts aren't stored. The reader rebuilds them by adding up the counts, which works only if
    // the blocks come in the same order as their values in "COEF".
    write_chunk(blks_id, [&](iff_chunk_writer& c) {
        for (const block& b : blocks) {
            c.write_u32(static_cast<std::uint32_t>(b.first));
            c.write_u32(static_cast<std::uint32_t>(b.end - b.first));
        }
    });
}

// Interpolates nothing itself: the lookup by time is left to uniform_sample_at, which gets an
// empty list when there are no coefficients.
float source::value_at(float time) const { return uniform_sample_at(samples(), m_timing, time); }

} // namespace vyre::scenestore
