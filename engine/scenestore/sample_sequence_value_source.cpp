#include "engine/scenestore/sample_sequence_value_source.h"

#include <cmath>

#include "engine/scenestore/iff_chunk_reader.h"
#include "engine/scenestore/iff_chunk_writer.h"
#include "engine/scenestore/scenestore_exception.h"
#include "engine/scenestore/value_codec.h"

namespace vyre::scenestore::detail {

namespace {

constexpr std::uint32_t expm_id = chunk_id("EXPM");
constexpr std::uint32_t samp_id = chunk_id("SAMP");

} // namespace

// A failing "SAMP" leaves the earlier samples: the new map is built aside. Non-finite
// times are rejected rather than dropped: NaN breaks the ordering of the map, and infinite
// ends make the period infinite.
template <typename T>
void read_sequence_body(iff_chunk_reader& chunk, read_context& context,
                        sample_sequence<T>& sequence, std::int32_t& mode) {
    chunk.for_each_child(context, [&](iff_chunk_reader& child) {
        if (child.id() == expm_id) {
            mode = child.read_i32();
        } else if (child.id() == samp_id) {
            typename sample_sequence<T>::map_type samples;
            while (child.has_more()) {
                const float time = child.read_f32();
                if (!std::isfinite(time)) {
                    throw scenestore_exception("Invalid sample time in IFF chunk \"SAMP\"");
                }
                T value{};
                read_value(child, value);
                // The first sample at a time wins: emplace keeps an existing key.
                samples.emplace(time, value);
            }
            sequence.replace(std::move(samples));
        }
    });
}

template <typename T>
void write_sequence_body(iff_chunk_writer& chunk, const sample_sequence<T>& sequence,
                         std::int32_t mode) {
    iff_chunk_writer expm = chunk.begin(expm_id);
    expm.write_i32(mode);
    expm.end_chunk();
    iff_chunk_writer samp = chunk.begin(samp_id);
    for (const auto& [time, value] : sequence.samples()) {
        samp.write_f32(time);
        write_value(samp, value);
    }
    samp.end_chunk();
}

#define VYRE_SEQUENCE_BODY(T)                                                                 \
    template void read_sequence_body<T>(iff_chunk_reader&, read_context&, sample_sequence<T>&, \
                                        std::int32_t&);                                       \
    template void write_sequence_body<T>(iff_chunk_writer&, const sample_sequence<T>&,        \
                                         std::int32_t);
VYRE_SEQUENCE_BODY(bool)
VYRE_SEQUENCE_BODY(int)
VYRE_SEQUENCE_BODY(unsigned int)
VYRE_SEQUENCE_BODY(float)
#undef VYRE_SEQUENCE_BODY

} // namespace vyre::scenestore::detail
