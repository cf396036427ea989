#pragma once
// Value sources: objects that yield a value of one fixed type for any time. Sources are
// shared between holders; they are read from and written to the scene file as one chunk
// each.
#include <memory>

namespace vyre::scenestore {

class iff_chunk_reader;
class iff_chunk_writer;
struct read_context;
struct write_context;

class animatable_value_source_base {
public:
    animatable_value_source_base() = default;
    animatable_value_source_base(const animatable_value_source_base&) = delete;
    animatable_value_source_base& operator=(const animatable_value_source_base&) = delete;
    virtual ~animatable_value_source_base() = default;

    // A new, independent copy.
    virtual std::unique_ptr<animatable_value_source_base> clone() const = 0;
    // Fills the source from the body of its chunk.
    virtual void read(iff_chunk_reader& chunk, read_context& context) = 0;
    // Writes the body of its chunk.
    virtual void write(iff_chunk_writer& chunk, write_context& context) const = 0;
    // True when the value does not depend on time.
    virtual bool is_constant() const { return false; }
    // An equivalent, possibly cheaper source; `self` is this source's own pointer.
    virtual std::shared_ptr<animatable_value_source_base> simplify(
        const std::shared_ptr<animatable_value_source_base>& self) const {
        return self;
    }
};

template <typename T>
class animatable_value_source : public animatable_value_source_base {
public:
    // Only reads: a source may be evaluated from several threads at once.
    virtual T value_at(float time) const = 0;
};

// Anything that can be given a source.
class animatable_value_source_receiver {
public:
    virtual ~animatable_value_source_receiver() = default;
    virtual void set_source(std::shared_ptr<animatable_value_source_base>&& source) = 0;
    virtual void set_source(const std::shared_ptr<animatable_value_source_base>& source) = 0;

protected:
    animatable_value_source_receiver() = default;
    animatable_value_source_receiver(const animatable_value_source_receiver&) = default;
    animatable_value_source_receiver& operator=(const animatable_value_source_receiver&) = default;
};

} // namespace vyre::scenestore
