/*
 * Keeps a scalar Bezier curve as keys plus an extrapolation mode, moves both through two child
 * chunks, and leaves evaluation to bezier_value_at. The cached range is derived from the keys, so
 * key changes go through set_keys, which renews both together.
 */
#include "engine/scenestore/cubic_bezier_sequence_value_source.h"

#include "engine/scenestore/iff_chunk_reader.h"
#include "engine/scenestore/iff_chunk_writer.h"

namespace vyre::scenestore {

namespace {

constexpr std::uint32_t expm_id = chunk_id("EXPM");
constexpr std::uint32_t samp_id = chunk_id("SAMP");

// The order of these reads is the file layout and must stay equal to the order in write_key.
bezier_key read_key(iff_chunk_reader& chunk) {
    bezier_key key;
    key.time = chunk.read_f32();
    key.in_value = chunk.read_f32();
    key.out_value = chunk.read_f32();
    key.in_dt = chunk.read_f32();
    key.out_dt = chunk.read_f32();
    key.in_dv = chunk.read_f32();
    key.out_dv = chunk.read_f32();
    return key;
}

void write_key(iff_chunk_writer& chunk, const bezier_key& key) {
    for (float field : {key.time, key.in_value, key.out_value, key.in_dt, key.out_dt, key.in_dv,
                        key.out_dv}) {
        chunk.write_f32(field);
    }
}

} // namespace

void cubic_bezier_sequence_value_source<float>::set_keys(std::vector<bezier_key> keys) {
    m_keys = std::move(keys);
    m_range = compute_bezier_range(m_keys);
}

std::unique_ptr<animatable_value_source_base> cubic_bezier_sequence_value_source<float>::clone() const {
    auto copy = std::make_unique<cubic_bezier_sequence_value_source>();
    // set_keys rebuilds the range of the copy, so only the mode is left to carry over.
    copy->set_keys(m_keys);
    copy->m_mode = m_mode;
    return copy;
}

// A "SAMP" replaces the keys only when it was read whole.
void cubic_bezier_sequence_value_source<float>::read(iff_chunk_reader& chunk, read_context& context) {
    chunk.for_each_child(context, [&](iff_chunk_reader& child) {
        // The two chunks may come in either order, and a missing one leaves its field as it was.
        // Other ids are passed over, since the loop closes each child at its end. If an id
        // repeats, the last one wins.
        if (child.id() == expm_id) {
            m_mode = child.read_i32();
        } else if (child.id() == samp_id) {
            std::vector<bezier_key> keys;
            while (child.has_more()) {
                keys.push_back(read_key(child));
            }
            set_keys(std::move(keys));
        }
    });
}

void cubic_bezier_sequence_value_source<float>::write(iff_chunk_writer& chunk, write_context&) const {
    iff_chunk_writer expm = chunk.begin(expm_id);
    expm.write_i32(m_mode);
    expm.end_chunk();
    iff_chunk_writer samp = chunk.begin(samp_id);
    for (const bezier_key& key : m_keys) {
        write_key(samp, key);
    }
    samp.end_chunk();
}

// With no keys, the default range and the curve both give 0, so a finite time yields 0 in every
// mode.
float cubic_bezier_sequence_value_source<float>::value_at(float time) const {
    return bezier_value_at(m_keys, m_range, m_mode, time);
}

} // namespace vyre::scenestore
