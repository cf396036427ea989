#pragma once
// One node of the parameter tree: an optional source and named children. Parameters
// built from a node follow it and re-bind when it reports a new source.
#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/basic_observable.h"
#include "engine/core/symbol.h"
#include "engine/graphics/parameter_source.h"

namespace vyre::graphics {

class parameter_node : public observable<parameter_source_changed> {
public:
    parameter_node() = default;
    explicit parameter_node(std::shared_ptr<parameter_source_base> source)
        : m_source(std::move(source)) {}

    void add(observer<parameter_source_changed>& o) override { m_changes.add(o); }
    void remove(observer<parameter_source_changed>& o) override { m_changes.remove(o); }
    void notify(const parameter_source_changed& event) override { m_changes.notify(event); }

    // The child of that name; throws parameter_not_found without one.
    std::shared_ptr<parameter_node> get(const symbol& name) const;
    // The child of that name, or empty.
    std::shared_ptr<parameter_node> find(const symbol& name) const;
    // One child per name: a second child of the same name replaces the first.
    void set_child(const symbol& name, std::shared_ptr<parameter_node> child);

    const std::shared_ptr<parameter_source_base>& source() const { return m_source; }

private:
    std::map<std::uint64_t, std::shared_ptr<parameter_node>> m_children;
    std::shared_ptr<parameter_source_base> m_source;
    basic_observable<parameter_source_changed> m_changes;
};

} // namespace vyre::graphics
