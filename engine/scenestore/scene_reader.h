#pragma once
// Reading a scene file: FORM "VSCS" holding ITEM, GEOM, MTRL, CNST, "GRP ", PARN and ROOT
// chunks. Items, geometries and constraints are numbered from 1 in file order, 0 meaning
// none; indices are resolved once the whole FORM is read, except materials, which must
// come before the geometries that use them.
#include <memory>
#include <string>

#include "engine/scenestore/scene.h"

namespace vyre {
class bounded_input_stream;
class progress_report;
} // namespace vyre

namespace vyre::scenestore {

// Errors are engine errors naming the open chunks ("IFF chunks FORM/ITEM/PRNT: ...").
// External models are read from under `folder` only when `load_external_models` is set.
std::shared_ptr<scene> read_scene(bounded_input_stream& stream, progress_report& progress,
                                  bool load_external_models = false,
                                  const std::wstring& folder = std::wstring());

// The file under `folder` that an external-model path text names: components split at
// '/' and '\\', those equal to "vyre" dropped. Text that could leave the folder (empty,
// absolute, a drive, "." or "..") raises scenestore_exception.
std::wstring external_model_path(const std::wstring& folder, const std::string& text);

} // namespace vyre::scenestore
