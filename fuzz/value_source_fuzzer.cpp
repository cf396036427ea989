// Feeds arbitrary bytes to the value-source reader: whatever the file says, reading must
// end in a value source or an engine error, never a crash, a hang or a huge allocation.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/data_input_stream.h"
#include "engine/core/data_output_stream.h"
#include "engine/core/exceptions.h"
#include "engine/core/math_vector.h"
#include "engine/scenestore/iff_chunk_reader.h"
#include "engine/scenestore/iff_chunk_writer.h"
#include "engine/scenestore/memory_streams.h"
#include "engine/scenestore/read_context.h"
#include "engine/scenestore/source_cast.h"
#include "engine/scenestore/value_source_io.h"

namespace {

using namespace vyre::scenestore;

// Evaluates the source only if it can be cast to a source of T; otherwise the call does nothing,
// so callers may try one type after another.
template <typename T>
void evaluate(const std::shared_ptr<animatable_value_source_base>& source) {
    if (const auto typed = try_source_cast<T>(source)) {
        // The magnitude 1e30 is beyond any 64-bit integer, so converting such a time to an integer
        // without a range check would be undefined behaviour.
        for (float t : {-1e30f, -1.5f, 0.0f, 0.25f, 3.0f, 1e30f}) {
            (void)typed->value_at(t);
        }
    }
}

void exercise(const std::shared_ptr<animatable_value_source_base>& source) {
    evaluate<bool>(source);
    evaluate<int>(source);
    evaluate<unsigned int>(source);
    evaluate<float>(source);
    evaluate<std::string>(source);
    evaluate<vyre::math::vector<float, 3>>(source);
    // Writing the clone instead of the source runs both the copying and the writer on whatever
    // structure the input produced.
    const std::shared_ptr<animatable_value_source_base> copy(source->clone());
    vyre::scenestore::memory_output_stream out;
    // Big-endian, the same byte order the entry point reads with.
    vyre::data_output_stream data(out, vyre::byte_order::big);
    iff_chunk_writer root(data, out);
    write_context context;
    write_animatable_value_source(root, copy, context);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    memory_input_stream stream(std::vector<std::uint8_t>(bytes, bytes + size));
    vyre::data_input_stream data(stream, vyre::byte_order::big);
    iff_chunk_reader root(data, stream);
    read_context context;
    try {
        // Evaluation, cloning and writing run inside the try as well, so an engine error from them
        // is also an accepted outcome; an exception of an unrelated type escapes and ends the fuzz
        // run.
        exercise(read_animatable_value_source(root, context));
    } catch (const vyre::exceptions::contextual_exception&) {
    }
    return 0;
}
