/*
 * Builds the elements of a mesh and the pointers between them. Polygons and corners live in pools
 * owned by the mesh and are reached by bare pointers: the mesh lists its polygons, a point lists
 * its corners, and a corner knows its point and polygon. These pointers hold until clear, which
 * invalidates them all.
 */
#include "engine/scenestore/mesh.h"

#include "engine/core/exceptions.h"
#include "engine/core/format.h"
#include "engine/scenestore/material_table.h"
#include "engine/scenestore/parameter_node.h"

namespace vyre::scenestore {

point& mesh::add_point() {
    if (m_points.size() >= max_elements) {
        throw exceptions::any_error(format_message("Too many points (max %1%)", max_elements));
    }
    return m_points.emplace_back();
}

polygon& mesh::add_polygon() {
    if (m_polygons.size() >= max_elements) {
        throw exceptions::any_error(format_message("Too many polygons (max %1%)", max_elements));
    }
    polygon* p = m_polygon_pool.take();
    p->corner_pool = &m_corner_pool;
    m_polygons.push_back(p);
    return *p;
}

corner& mesh::allocate_corner(polygon& owner, point& on) {
    corner* c = m_corner_pool.take();
    c->point = &on;
    c->polygon = &owner;
    // One entry per corner, so a polygon that visits a point twice appears twice in the list.
    on.m_corners.push_back(c);
    ++m_corner_count;
    return *c;
}

// Four points give one polygon and raise the corner count by 4; an empty list gives a polygon
// without corners. The pointers must not be null.
polygon& mesh::add_polygon(const std::vector<point*>& points) {
    polygon& p = add_polygon();
    for (point* each : points) {
        p.append(&allocate_corner(p, *each));
    }
    return p;
}

void mesh::reserve_polygons(std::size_t n) {
    m_polygon_pool.reserve(n);
    m_corner_pool.reserve(n);
}

void mesh::clear() {
    // Whatever holds pointers goes first, then the pools and points they refer to.
    m_point_attributes.clear();
    m_corner_attributes.clear();
    m_polygon_attributes.clear();
    m_name_pairs.clear();
    m_polygons.clear();
    m_polygon_pool.clear();
    m_corner_pool.clear();
    m_corner_count = 0;
    m_points.clear();
}

void mesh::simplify_parameters() {
    // Collecting into a table first means a material shared by many polygons is simplified once.
    material_table collected;
    collect_materials(collected);
    for (const std::shared_ptr<material>& m : collected.materials()) {
        if (m) {
            m->parameters().simplify_all();
        }
    }
}

void mesh::collect_materials(material_table& table) const {
    for (const polygon* p : m_polygons) {
        // By identity: index_of(empty) is 0 whether or not the table holds it.
        if (!table.contains(p->material.get())) {
            // add raises on a repeat, so polygons can share a material only because of this check.
            // Starting from an empty table, polygons with m, none and m give m index 1 and the
            // empty material index 2.
            table.add(p->material);
        }
    }
}

void mesh::read(iff_chunk_reader& chunk, read_context& context) { read_mesh(*this, chunk, context); }

void mesh::write(iff_chunk_writer& chunk, write_context& context) const {
    write_mesh(*this, chunk, context);
}

} // namespace vyre::scenestore
