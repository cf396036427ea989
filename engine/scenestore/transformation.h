#pragma once
// An item's local or base transformation: a 4x4 matrix at a time, from animatable values.
// Matrices are row-major and act on column vectors (translation in column 3). An empty
// transformation pointer means the identity everywhere.
#include <cstdint>
#include <memory>

#include "engine/core/math_matrix.h"

namespace vyre::scenestore {

class iff_chunk_reader;
class iff_chunk_writer;
struct read_context;
struct write_context;

class transformation {
public:
    transformation() = default;
    transformation(const transformation&) = delete;
    transformation& operator=(const transformation&) = delete;
    virtual ~transformation() = default;

    virtual math::matrix4 matrix_at(float time) const = 0;
    virtual void read(iff_chunk_reader& chunk, read_context& context) = 0;
    virtual void write(iff_chunk_writer& chunk, write_context& context) const = 0;
    virtual bool is_animated() const = 0;
    // m := m x T(time)
    virtual void multiply_right(math::matrix4& m, float time) const;
    // m := T(time) x m
    virtual void multiply_left(math::matrix4& m, float time) const;
    // An equivalent, possibly cheaper transformation; empty for the identity. `self` is
    // this object's own pointer.
    virtual std::shared_ptr<transformation> simplify(const std::shared_ptr<transformation>& self);
};

// A new transformation of the kind of `type_id`; an unknown id raises any_error
// "Unsupported transformation type \"<id>\"".
std::shared_ptr<transformation> create_transformation(std::uint32_t type_id);
// The type id of the object's class; any_error "No type id defined for <class>, in
// transformation" for a class without one.
std::uint32_t transformation_type_id(const transformation& object);

// The next chunk of the parent's body as a transformation.
std::shared_ptr<transformation> read_transformation(iff_chunk_reader& parent,
                                                    read_context& context);
// The transformation as one chunk of the parent's body.
void write_transformation(iff_chunk_writer& parent, const transformation& object,
                          write_context& context);

} // namespace vyre::scenestore
