#pragma once
// The reflection file of a shader: the shader's name with ".reflection" appended, holding
// its shader_reflection little-endian so that a later run need not reflect it again. Read
// through the file lookup (mounted archives first), written as a native file.
#include <memory>
#include <string>

#include "engine/graphics/shader_reflection.h"

namespace vyre {
class bounded_input_stream;
class output_stream;
class symbol_table;
} // namespace vyre

namespace vyre::graphics {

inline constexpr std::uint32_t reflection_file_version = 1;

// "<name>.reflection"; a relative name is relative to the current directory.
std::wstring reflection_file_path(const std::string& shader_name);

// Writes the shader's reflection file; errors of the file stream propagate.
void save_reflection(const shader_reflection& record, const std::string& shader_name);

// The record of the shader's reflection file, or null when there is none. Throws
// graphics_error for another version, and eof_reached when the file ends inside a record
// or its counts and lengths ask for more bytes than it holds.
std::unique_ptr<shader_reflection> try_load_reflection(const std::string& shader_name,
                                                       symbol_table& symbols);

// The file's contents, as save_reflection and try_load_reflection exchange them.
void write_reflection(const shader_reflection& record, output_stream& out);
std::unique_ptr<shader_reflection> read_reflection(bounded_input_stream& in,
                                                   symbol_table& symbols);

} // namespace vyre::graphics
