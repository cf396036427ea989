#pragma once
// A named parameter: an optional value source and child parameters. Observers are told of
// every new source. Stored as a PARN chunk: NAME, VSRC (one source chunk), PARN per child.
#include <memory>
#include <string>

#include "engine/core/basic_observable.h"
#include "engine/scenestore/animatable_value_source.h"
#include "engine/scenestore/parameter_collection.h"

namespace vyre::scenestore {

class parameter_node
    : public animatable_value_source_receiver,
      public basic_observable<std::shared_ptr<animatable_value_source_base>> {
public:
    parameter_node() = default;
    explicit parameter_node(std::string name,
                            std::shared_ptr<animatable_value_source_base> source = nullptr);

    const std::string& name() const { return m_name; }
    // Inside a collection an empty name, or one the collection already holds (this node's
    // own included), raises any_error and keeps the old name.
    void set_name(const std::string& name);

    const std::shared_ptr<animatable_value_source_base>& source() const { return m_source; }
    // Stores the source, then notifies the observers with it.
    void set_source(std::shared_ptr<animatable_value_source_base>&& source) override;
    void set_source(const std::shared_ptr<animatable_value_source_base>& source) override;

    parameter_collection& children() { return m_children; }
    const parameter_collection& children() const { return m_children; }
    // The collection the node was first inserted in; null when in none (or it is gone).
    const parameter_collection* owner() const { return m_owner; }

    // Replaces the source by its simplified form, then simplifies the children.
    void simplify();
    // Names the file of an external model.
    bool is_external_model() const { return m_name == "external_vyremodel"; }

    // The PARN body. Reading sets the name unchecked: the node is in no collection yet.
    void read(iff_chunk_reader& chunk, read_context& context);
    void write(iff_chunk_writer& chunk, write_context& context) const;

private:
    friend class parameter_collection;

    const parameter_collection* m_owner = nullptr;
    std::string m_name;
    std::shared_ptr<animatable_value_source_base> m_source;
    parameter_collection m_children;
};

} // namespace vyre::scenestore
