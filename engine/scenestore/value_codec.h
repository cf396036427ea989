#pragma once
// The body form of single values inside chunks: 4-byte big-endian integers and floats, one
// byte per bool (any non-zero byte reads as true, written as 1), NUL-terminated strings
// padded to even length, vectors component by component from x.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/exceptions.h"
#include "engine/core/math_vector.h"
#include "engine/scenestore/iff_chunk_reader.h"
#include "engine/scenestore/iff_chunk_writer.h"

namespace vyre::scenestore {

inline void read_value(iff_chunk_reader& chunk, bool& value) { value = chunk.read_u8() != 0; }
inline void read_value(iff_chunk_reader& chunk, int& value) { value = chunk.read_i32(); }
inline void read_value(iff_chunk_reader& chunk, unsigned int& value) { value = chunk.read_u32(); }
inline void read_value(iff_chunk_reader& chunk, float& value) { value = chunk.read_f32(); }
inline void read_value(iff_chunk_reader& chunk, std::string& value) { chunk.read_string(value); }

inline void write_value(iff_chunk_writer& chunk, bool value) { chunk.write_u8(value ? 1 : 0); }
inline void write_value(iff_chunk_writer& chunk, int value) { chunk.write_i32(value); }
inline void write_value(iff_chunk_writer& chunk, unsigned int value) { chunk.write_u32(value); }
inline void write_value(iff_chunk_writer& chunk, float value) { chunk.write_f32(value); }
inline void write_value(iff_chunk_writer& chunk, const std::string& value) {
    chunk.write_string(value);
}

// Doubles exist only in memory (behind the float/double conversion); they have no type id
// and so no file form.
[[noreturn]] void throw_no_file_form_for_double();
inline void read_value(iff_chunk_reader&, double&) { throw_no_file_form_for_double(); }
inline void write_value(iff_chunk_writer&, double) { throw_no_file_form_for_double(); }

template <typename T, std::size_t N>
void read_value(iff_chunk_reader& chunk, math::vector<T, N>& value) {
    for (std::size_t i = 0; i < N; ++i) {
        read_value(chunk, value[i]);
    }
}

template <typename T, std::size_t N>
void write_value(iff_chunk_writer& chunk, const math::vector<T, N>& value) {
    for (std::size_t i = 0; i < N; ++i) {
        write_value(chunk, value[i]);
    }
}

} // namespace vyre::scenestore
