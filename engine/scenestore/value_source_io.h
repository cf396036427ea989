#pragma once
// Value sources as chunks: the chunk id is the source's type id, the body its own data.
#include <cstdint>
#include <memory>

#include "engine/scenestore/animatable_value_source.h"

namespace vyre::scenestore {

// A new source of the class of `type_id`, in its default state; an unknown id raises
// any_error "Unsupported animatable value source type \"<id>\"".
std::shared_ptr<animatable_value_source_base> create_animatable_value_source(std::uint32_t type_id);

// The id of the source's exact class; a class without one raises any_error
// "No type id defined for <class>, in animatable_value_source_base".
std::uint32_t animatable_value_source_type_id(
    const std::shared_ptr<animatable_value_source_base>& source);

// The next chunk of the parent's body as a source. The stream ends up after the chunk and
// its pad byte whatever the source consumed. An error on its way out of the outermost call
// carries the path of the chunks that were open.
std::shared_ptr<animatable_value_source_base> read_animatable_value_source(
    iff_chunk_reader& parent, read_context& context);

// The source as one chunk of the parent's body. Nothing is written for a source without a
// type id; a chunk whose body fails half way is still ended before the error travels on.
void write_animatable_value_source(iff_chunk_writer& parent,
                                   const std::shared_ptr<animatable_value_source_base>& source,
                                   write_context& context);

} // namespace vyre::scenestore
