/*
 * Implements a tree of named parameters whose reading, writing and simplifying recurse through the
 * children. A source set by a caller, by reading or by simplifying passes through set_source, so
 * observers hear of it in each case. Names are checked against the owning collection, whose lookup
 * relies on them.
 */
#include "engine/scenestore/parameter_node.h"

#include "engine/core/exceptions.h"
#include "engine/scenestore/iff_chunk_reader.h"
#include "engine/scenestore/iff_chunk_writer.h"
#include "engine/scenestore/value_source_io.h"

namespace vyre::scenestore {

parameter_node::parameter_node(std::string name,
                               std::shared_ptr<animatable_value_source_base> source)
    : m_name(std::move(name)), m_source(std::move(source)) {}

void parameter_node::set_name(const std::string& name) {
    // Without an owner there are no siblings to clash with, so even an empty name is accepted.
    if (m_owner != nullptr) {
        if (name.empty()) {
            throw exceptions::any_error(
                "Cannot set an empty name to a parameter node that is in a collection");
        }
        if (find_by_name(m_owner->begin(), m_owner->end(), name) != m_owner->end()) {
            throw exceptions::any_error("Parameter name \"" + name + "\" already in use");
        }
    }
    m_name = name;
}

// Observers are told without a lock held: an observer may look at the node, and the
// scene store notifies only from the loading thread.
void parameter_node::set_source(std::shared_ptr<animatable_value_source_base>&& source) {
    m_source = std::move(source);
    // The member is passed on because the argument has been moved from; observers that ask
    // source() already see the new one.
    notify(m_source);
}

void parameter_node::set_source(const std::shared_ptr<animatable_value_source_base>& source) {
    m_source = source;
    notify(m_source);
}

void parameter_node::simplify() {
    if (m_source) {
        // Observers are notified even if simplifying yields the same source. A node without a
        // source notifies nobody, but its children are still simplified.
        set_source(m_source->simplify(m_source));
    }
    m_children.simplify_all();
}

void parameter_node::read(iff_chunk_reader& chunk, read_context& context) {
    chunk.for_each_child(context, [&](iff_chunk_reader& child) {
        switch (child.id()) {
        case chunk_id("NAME"): {
            std::string name;
            child.read_string(name);
            set_name(name);
            break;
        }
        case chunk_id("PARN"): {
            auto node = std::make_shared<parameter_node>();
            node->read(child, context);
            // The child is complete by now, so its name can be compared. If a sibling already has
            // that name, the new child is dropped with its whole subtree and reading goes on.
            m_children.insert(std::move(node));
            break;
        }
        case chunk_id("VSRC"):
            set_source(read_animatable_value_source(child, context));
            break;
        default:
            break;
        }
    });
}

void parameter_node::write(iff_chunk_writer& chunk, write_context& context) const {
    iff_chunk_writer name = chunk.begin(chunk_id("NAME"));
    name.write_string(m_name);
    name.end_chunk();
    // A missing source writes no VSRC, so reading the chunk into a new node leaves its source
    // null.
    if (m_source) {
        iff_chunk_writer source = chunk.begin(chunk_id("VSRC"));
        write_animatable_value_source(source, m_source, context);
        source.end_chunk();
    }
    for (const std::shared_ptr<parameter_node>& node : m_children) {
        iff_chunk_writer child = chunk.begin(chunk_id("PARN"));
        node->write(child, context);
        child.end_chunk();
    }
}

} // namespace vyre::scenestore
