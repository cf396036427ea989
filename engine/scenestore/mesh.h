#pragma once
// A polygon mesh: points, polygons made of corners, named attribute maps per element kind,
// name pairs and parameters. Points live in a deque and polygons and corners in pages, so
// every element keeps its address while the mesh grows.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scenestore/attribute_map.h"
#include "engine/scenestore/mesh_pools.h"
#include "engine/scenestore/parameter_collection.h"
#include "engine/scenestore/scene_geometry.h"

namespace vyre::scenestore {

class mesh : public geometry {
public:
    template <typename E>
    using attribute_table = std::map<std::string, std::shared_ptr<attribute_map_base<E>>>;

    static constexpr std::uint64_t max_elements = 4294967295u;

    // any_error "Too many points (max 4294967295)" at the limit.
    point& add_point();
    // any_error "Too many polygons (max 4294967295)" at the limit.
    polygon& add_polygon();
    // A corner of `owner` on `on`, listed with the point; the caller appends it to the
    // polygon (polygon::append) in winding order.
    corner& allocate_corner(polygon& owner, point& on);
    // add_polygon, then one corner per point, in order.
    polygon& add_polygon(const std::vector<point*>& points);
    // Room for n more polygons in the page lists.
    void reserve_polygons(std::size_t n);
    // Everything but the parameters.
    void clear();

    const std::deque<point>& points() const { return m_points; }
    std::deque<point>& points() { return m_points; }
    const std::vector<polygon*>& polygons() const { return m_polygons; }
    std::size_t corner_count() const { return m_corner_count; }
    const detail::polygon_pool& polygon_pages() const { return m_polygon_pool; }
    const detail::polygon_corner_pool& corner_pages() const { return m_corner_pool; }

    attribute_table<point*>& point_attributes() { return m_point_attributes; }
    const attribute_table<point*>& point_attributes() const { return m_point_attributes; }
    attribute_table<corner*>& corner_attributes() { return m_corner_attributes; }
    const attribute_table<corner*>& corner_attributes() const { return m_corner_attributes; }
    attribute_table<polygon*>& polygon_attributes() { return m_polygon_attributes; }
    const attribute_table<polygon*>& polygon_attributes() const { return m_polygon_attributes; }

    std::vector<std::pair<std::string, std::string>>& name_pairs() { return m_name_pairs; }
    const std::vector<std::pair<std::string, std::string>>& name_pairs() const { return m_name_pairs; }
    parameter_collection& parameters() { return m_parameters; }
    const parameter_collection& parameters() const { return m_parameters; }

    void accept(geometry_visitor& visitor) override { visitor.visit(*this); }
    void accept(geometry_visitor& visitor) const override { visitor.visit(*this); }
    void simplify_parameters() override;
    // Each polygon's material not held yet, in first-occurrence order, the empty one too.
    void collect_materials(material_table& table) const override;
    void read(iff_chunk_reader& chunk, read_context& context) override;
    void write(iff_chunk_writer& chunk, write_context& context) const override;

private:
    std::deque<point> m_points;
    std::vector<polygon*> m_polygons;
    detail::polygon_pool m_polygon_pool;
    detail::polygon_corner_pool m_corner_pool;
    std::size_t m_corner_count = 0;
    attribute_table<point*> m_point_attributes;
    attribute_table<corner*> m_corner_attributes;
    attribute_table<polygon*> m_polygon_attributes;
    std::vector<std::pair<std::string, std::string>> m_name_pairs;
    parameter_collection m_parameters;
};

// The MESH body.
void read_mesh(mesh& target, iff_chunk_reader& chunk, read_context& context);
void write_mesh(const mesh& source, iff_chunk_writer& chunk, write_context& context);

} // namespace vyre::scenestore
