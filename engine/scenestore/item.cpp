/*
 * Keeps the links of the scene tree and answers questions by walking them. path and local_to_world
 * recurse upwards through the weak parent links, while find, clone and rebind_deformers recurse
 * down through the children. adopt_external builds on these: it clones the children of another
 * root into this item, then uses path and find to move deformer targets from the old tree to the
 * new one.
 */
#include "engine/scenestore/item.h"

#include <algorithm>

#include "engine/core/logger.h"
#include "engine/scenestore/animatable_value.h"
#include "engine/scenestore/parameter_node.h"
#include "engine/scenestore/scenestore_exception.h"

namespace vyre::scenestore {

void item::add_child(const std::shared_ptr<item>& child) {
    // An item in its own child list would keep itself alive and make every downward walk endless.
    if (child.get() == this) {
        throw scenestore_exception("Item \"" + m_name + "\" cannot be its own child");
    }
    child->m_parent = shared_from_this();
    m_children.push_back(child);
}

void item::remove_child(const std::shared_ptr<item>& child) {
    const auto found = std::find(m_children.begin(), m_children.end(), child);
    // An item that is not a child here is left alone, its link to another parent included.
    if (found != m_children.end()) {
        m_children.erase(found);
        child->m_parent.reset();
    }
}

std::string item::path() const {
    const std::shared_ptr<item> up = parent();
    return up ? up->path() + "." + m_name : m_name;
}

std::shared_ptr<item> item::find(const std::string& path) {
    // Comparing the whole path first lets names contain dots: for "a.b.c", item "a" passes "b.c"
    // down, and a child named "b.c" matches at once.
    if (path == m_name) {
        return shared_from_this();
    }
    const std::size_t dot = path.find('.');
    const std::string head = path.substr(0, dot);
    if (head != m_name || dot == std::string::npos) {
        return nullptr;
    }
    const std::string rest = path.substr(dot + 1);
    // A child without a match does not end the search, so siblings of the same name are tried in
    // turn and the first match wins.
    for (const std::shared_ptr<item>& child : m_children) {
        if (std::shared_ptr<item> found = child->find(rest)) {
            return found;
        }
    }
    return nullptr;
}

math::matrix4 item::local_to_world(float time) const {
    if (const std::shared_ptr<item> up = parent()) {
        math::matrix4 m = up->local_to_world(time);
        if (m_local) {
            m_local->multiply_right(m, time);
        }
        return m;
    }
    return m_local ? m_local->matrix_at(time) : math::matrix4::identity();
}

std::shared_ptr<item> item::clone() const {
    auto copy = std::make_shared<item>(m_name);
    copy->m_local = m_local;
    copy->m_base = m_base;
    copy->m_geometry = m_geometry;
    // The copied deformers still target the items of the original tree; only rebind_deformers
    // moves them.
    copy->m_deformers = m_deformers;
    copy->m_parameters = m_parameters;
    for (const std::shared_ptr<item>& child : m_children) {
        copy->add_child(child->clone());
    }
    return copy;
}

void item::adopt_external(const std::shared_ptr<item>& external_root) {
    m_geometry = external_root->m_geometry;
    m_deformers = external_root->m_deformers;
    if (external_root.get() != this) {
        m_parameters = external_root->m_parameters;
    }
    // A copy of the list, because when external_root is this item add_child grows the very vector
    // being walked.
    const std::vector<std::shared_ptr<item>> adopted = external_root->m_children;
    for (const std::shared_ptr<item>& child : adopted) {
        // Adding clones leaves the external children under their own parent, so the target paths
        // read by rebind_deformers still start at the external root.
        add_child(child->clone());
    }
    // Comes after the children are in place, since the targets are looked up among them.
    rebind_deformers(shared_from_this());
}

void item::rebind_deformers(const std::shared_ptr<item>& root) {
    for (item_deformer& deformer : m_deformers) {
        const std::shared_ptr<item> target = deformer.target.lock();
        if (!target) {
            logging::log("external deformer not found");
            continue;
        }
        const std::string target_path = target->path();
        // Only the first component is replaced: with the adopting root "hero", the target
        // "car.body.door" is looked up as "hero.body.door". A path not found there leaves the
        // target empty.
        const std::size_t dot = target_path.find('.');
        // A target that is the external root itself becomes the adopting root.
        deformer.target = dot == std::string::npos
                              ? root
                              : root->find(root->name() + "." + target_path.substr(dot + 1));
    }
    for (const std::shared_ptr<item>& child : m_children) {
        child->rebind_deformers(root);
    }
}

bool item::is_placeholder() const {
    return find_by_name(m_parameters.begin(), m_parameters.end(), "placeholder_item") !=
           m_parameters.end();
}

// Call this only when is_placeholder() holds, as the iterator from find is dereferenced directly.
std::string item::placeholder_target() const {
    const auto node = m_parameters.find("placeholder_item");
    return constant_value<std::string>((*node)->source()).value();
}

} // namespace vyre::scenestore
