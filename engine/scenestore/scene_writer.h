#pragma once
// Writing a whole scene file, in the layout the reader takes: FORM "VSCS" holding MTRL*,
// GEOM*, ITEM*, CNST*, "GRP "*, PARN*, ROOT. Materials come first because meshes resolve
// their material indices as they are read. The same scene always gives the same bytes.
#include <string>

#include "engine/scenestore/scene.h"

namespace vyre {
class random_access_output_stream;
}

namespace vyre::scenestore {

// Items are numbered from the root in pre-order, then whatever groups, deformers and
// constraints name outside that tree, each with its subtree. A scene without a root
// raises scenestore_exception "Scene has no root item".
void write_scene(random_access_output_stream& stream, const scene& source);

// Through a temporary file beside `path`, renamed into place when complete, so that a
// failed write never leaves a partial file.
void write_scene_file(const std::wstring& path, const scene& source);

} // namespace vyre::scenestore
