#pragma once
// Whether a greeble scene can be generated here and read back, decided from its
// configuration before any of it is made.
#include <cstdint>

#include "engine/scenestore/scene_generator.h"

namespace vyre::tools {

// The scene reader takes files below 2 GiB: the file's size and the chunk sizes are
// 32-bit numbers.
inline constexpr std::uint64_t max_scene_file_bytes = (std::uint64_t{1} << 31) - 1;

// Memory this process may still take: what the system has available, within the address
// space limit it runs under.
std::uint64_t available_memory_bytes();

// Raises usage_error with the figure when the file would reach 2 GiB, and any_error with
// both figures when generating it would take more memory than `available`.
void check_scene_budget(const scenestore::greeble_scene_config& config, std::uint64_t available);

} // namespace vyre::tools
