// Feeds arbitrary bytes to the scene reader: whatever the file says, reading must end in a
// scene or an engine error, never a crash, a hang or a huge allocation. A scene that reads
// is walked and written back, which must not fail either way but with an engine error.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/exceptions.h"
#include "engine/core/file_lookup.h"
#include "engine/core/progress_report.h"
#include "engine/scenestore/item.h"
#include "engine/scenestore/memory_streams.h"
#include "engine/scenestore/scene_reader.h"
#include "engine/scenestore/scene_writer.h"

namespace {

void walk(const vyre::scenestore::item& it) {
    (void)it.path();
    (void)it.local_to_world(0.5f);
    for (const auto& child : it.children()) walk(*child);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    vyre::loose_files_allowed = false;
    vyre::scenestore::memory_input_stream stream(std::vector<std::uint8_t>(bytes, bytes + size));
    vyre::null_progress_report progress;
    try {
        const auto scene = vyre::scenestore::read_scene(stream, progress);
        walk(*scene->root);
        vyre::scenestore::memory_output_stream out;
        vyre::scenestore::write_scene(out, *scene);
    } catch (const vyre::exceptions::contextual_exception&) {
    }
    return 0;
}
