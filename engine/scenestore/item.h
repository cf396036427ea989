#pragma once
// An item of the scene tree: name, transformations, geometry, deformers, constraint and
// parameters. The tree is owned from the root down; parent links are weak. Items must be
// owned by a shared pointer before they take children (make them with std::make_shared).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/basic_observable.h"
#include "engine/core/math_matrix.h"
#include "engine/scenestore/item_collection.h"
#include "engine/scenestore/parameter_collection.h"
#include "engine/scenestore/transformation.h"

namespace vyre::scenestore {

class geometry;
class item;

// A deforming item and its matrix (row-major), held by value.
struct item_deformer {
    std::weak_ptr<item> target;
    std::array<float, 16> matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

class constraint {
public:
    std::weak_ptr<item>& owner() { return m_owner; }
    const std::weak_ptr<item>& owner() const { return m_owner; }
    const std::shared_ptr<weak_item_collection>& targets() const { return m_targets; }

private:
    std::weak_ptr<item> m_owner;
    std::shared_ptr<weak_item_collection> m_targets = std::make_shared<weak_item_collection>();
};

class item : public basic_observable<std::shared_ptr<transformation>>,
             public std::enable_shared_from_this<item> {
public:
    item() = default;
    explicit item(std::string name) : m_name(std::move(name)) {}

    // Empty for the root and when the parent is gone.
    std::shared_ptr<item> parent() const { return m_parent.lock(); }
    const std::vector<std::shared_ptr<item>>& children() const { return m_children; }
    // Appends the child and makes this item its parent; an earlier parent keeps it too.
    // The item itself as its own child raises scenestore_exception.
    void add_child(const std::shared_ptr<item>& child);
    // Takes the child out of the list and clears its parent link.
    void remove_child(const std::shared_ptr<item>& child);

    const std::string& name() const { return m_name; }
    void set_name(std::string name) { m_name = std::move(name); }

    // May be empty: the identity.
    const std::shared_ptr<transformation>& local_transformation() const { return m_local; }
    void set_local_transformation(std::shared_ptr<transformation> t) { m_local = std::move(t); }
    // Stored and copied, not used by local_to_world.
    const std::shared_ptr<transformation>& base_transformation() const { return m_base; }
    void set_base_transformation(std::shared_ptr<transformation> t) { m_base = std::move(t); }

    const std::shared_ptr<scenestore::constraint>& constraint() const { return m_constraint; }
    void set_constraint(std::shared_ptr<scenestore::constraint> c) { m_constraint = std::move(c); }
    const std::shared_ptr<scenestore::geometry>& geometry() const { return m_geometry; }
    void set_geometry(std::shared_ptr<scenestore::geometry> g) { m_geometry = std::move(g); }

    std::vector<item_deformer>& deformers() { return m_deformers; }
    const std::vector<item_deformer>& deformers() const { return m_deformers; }
    parameter_collection& parameters() { return m_parameters; }
    const parameter_collection& parameters() const { return m_parameters; }

    // The parent's path, ".", the name; the bare name without a parent.
    std::string path() const;
    // The item named by a dotted path whose first component is this item's name; empty
    // when there is none. A path equal to the name is this item, dots or not.
    std::shared_ptr<item> find(const std::string& path);
    // Item space to world space at `time`, recomputed from the root on every call.
    math::matrix4 local_to_world(float time) const;
    // A copy sharing transformations, geometry and parameter nodes, with cloned children,
    // no parent and no constraint.
    std::shared_ptr<item> clone() const;

    // Takes an external model's geometry, deformers, parameters (unless it is this item)
    // and cloned children, then rebinds the deformers under this item.
    void adopt_external(const std::shared_ptr<item>& external_root);
    // Points the deformers of this subtree at the items of the same relative path under
    // `root`.
    void rebind_deformers(const std::shared_ptr<item>& root);

    // True when a parameter named "placeholder_item" is present.
    bool is_placeholder() const;
    // That parameter's constant string: the path of the item that replaces this one.
    std::string placeholder_target() const;

private:
    std::weak_ptr<item> m_parent;
    std::vector<std::shared_ptr<item>> m_children;
    std::string m_name;
    std::shared_ptr<transformation> m_local;
    std::shared_ptr<transformation> m_base;
    std::shared_ptr<scenestore::constraint> m_constraint;
    std::shared_ptr<scenestore::geometry> m_geometry;
    std::vector<item_deformer> m_deformers;
    parameter_collection m_parameters;
};

} // namespace vyre::scenestore
