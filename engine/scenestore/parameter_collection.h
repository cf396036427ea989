#pragma once
// The named parameters of an item, material, geometry or scene: nodes in insertion order,
// names unique within one collection. Nodes are shared: clones and adopted external models
// hold the same nodes in collections of their own.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace vyre::scenestore {

class parameter_node;

class parameter_collection {
public:
    using node_list = std::vector<std::shared_ptr<parameter_node>>;
    using iterator = node_list::iterator;
    using const_iterator = node_list::const_iterator;

    parameter_collection() = default;
    // A copy holds the same nodes; their owner stays the collection they were inserted in.
    parameter_collection(const parameter_collection& other);
    parameter_collection& operator=(const parameter_collection& other);
    // Nodes that outlive this collection forget it as their owner.
    ~parameter_collection();

    // Appends the node and becomes its owner, unless a node of that name is present: then
    // nothing changes, a warning names the duplicate and end() is returned.
    iterator insert(std::shared_ptr<parameter_node> node);
    // any_error "\"<name>\" parameter not found" when there is none.
    iterator find(const std::string& name);
    const_iterator find(const std::string& name) const;

    void simplify_all();

    iterator begin() { return m_nodes.begin(); }
    iterator end() { return m_nodes.end(); }
    const_iterator begin() const { return m_nodes.begin(); }
    const_iterator end() const { return m_nodes.end(); }
    std::size_t size() const { return m_nodes.size(); }
    bool empty() const { return m_nodes.empty(); }

private:
    void release_owned();

    node_list m_nodes;
};

// The first node in [first, last) named exactly `name`, else last; never throws.
parameter_collection::const_iterator find_by_name(parameter_collection::const_iterator first,
                                                  parameter_collection::const_iterator last,
                                                  const std::string& name);
parameter_collection::iterator find_by_name(parameter_collection::iterator first,
                                            parameter_collection::iterator last,
                                            const std::string& name);

} // namespace vyre::scenestore
