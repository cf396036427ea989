// Reading a MESH body. Counts come from the file, so every count is checked against the
// bytes of the MESH chunk before it makes elements.
#include <cstdint>
#include <vector>

#include "engine/core/exceptions.h"
#include "engine/core/format.h"
#include "engine/core/progress_report.h"
#include "engine/scenestore/iff_chunk_reader.h"
#include "engine/scenestore/material_table.h"
#include "engine/scenestore/mesh.h"
#include "engine/scenestore/parameter_node.h"
#include "engine/scenestore/scenestore_exception.h"

namespace vyre::scenestore {

namespace {

// Turns the child chunks of one MESH into mesh elements and keeps file-order lists of its points,
// corners and polygons, by which later chunks name them. Indices are resolved at once, so order
// matters: PNTS and CRNS must precede POLS, and POLS must precede PGRP, CRNA and POLA.
class mesh_reader {
public:
    // The size is that of the whole MESH chunk, not of a child. It is the budget that read_points
    // and read_polygons hold their totals against.
    mesh_reader(mesh& target, const iff_chunk_reader& chunk, read_context& context)
        : m_mesh(target), m_context(context), m_body_size(chunk.size()) {}

    void read_child(iff_chunk_reader& child) {
        switch (child.id()) {
        case chunk_id("PNTS"): read_points(child); break;
        // The indices are kept raw here and are checked by point_at when read_polygons builds the
        // corners. The division drops an incomplete last entry: 14 bytes give 3 indices.
        case chunk_id("CRNS"): m_corner_points = child.read_u32_array(child.size() / 4); break;
        case chunk_id("POLS"): read_polygons(child); break;
        case chunk_id("PGRP"): read_group(child); break;
        case chunk_id("PNTA"): read_map(child, m_mesh.point_attributes(), m_points, create_point_attribute_map); break;
        case chunk_id("CRNA"): read_map(child, m_mesh.corner_attributes(), m_corners, create_corner_attribute_map); break;
        case chunk_id("POLA"): read_map(child, m_mesh.polygon_attributes(), m_polygons, create_polygon_attribute_map); break;
        case chunk_id("SDFR"): read_name_pairs(child); break;
        case chunk_id("PARN"): read_parameter(child); break;
        // Children with other ids are passed over without an error.
        default: break;
        }
    }

private:
    // Points carry no bytes of their own, but every useful one costs at least a byte of
    // this body (a corner entry or an attribute entry): more than that is not a mesh.
    void read_points(iff_chunk_reader& child) {
        const std::uint32_t n = child.read_u32();
        // Points already in the mesh count too, so several PNTS chunks share one budget: with a
        // body of 100 bytes and 60 points present, n = 50 gives 110 and throws. The test comes
        // before the list is sized, so a false n allocates nothing.
        if (m_mesh.points().size() + std::uint64_t{n} > m_body_size) {
            throw scenestore_exception(
                format_message("Too many points for IFF chunk \"MESH\" (%1%)", n));
        }
        // A further PNTS replaces the index list but not the mesh's points: later indices then
        // count from the newest chunk's first point.
        m_points.assign(n, nullptr);
        for (std::uint32_t i = 0; i < n; ++i) {
            m_points[i] = &m_mesh.add_point();
        }
    }

    void read_polygons(iff_chunk_reader& child) {
        const std::vector<std::uint32_t> counts = child.read_u32_array(child.size() / 4);
        const std::uint64_t available = m_corner_points.size();
        m_polygons.assign(counts.size(), nullptr);
        // Entries of CRNS that no polygon uses stay null in this list.
        m_corners.assign(m_corner_points.size(), nullptr);
        m_mesh.reserve_polygons(counts.size());
        // Position in the CRNS list, running on across polygons. With 7 entries, counts of 3 and 4
        // take entries 0 to 2 and 3 to 6; counts of 3 and 5 fail at the second polygon, since 3 +
        // 5 = 8 exceeds 7. The 64-bit sum cannot wrap for a huge count.
        std::uint64_t w = 0;
        for (std::size_t i = 0; i < counts.size(); ++i) {
            if (w + counts[i] > available) {
                throw exceptions::any_error(format_message(
                    "Too few corners (need at least %1%, %2% available)", w + counts[i], available));
            }
            // Each POLS may reuse the whole CRNS list; the corners of all of them together
            // must still be paid for by the body's bytes.
            if (m_mesh.corner_count() + counts[i] > m_body_size / 4) {
                throw scenestore_exception(format_message(
                    "Too many corners for IFF chunk \"MESH\" (%1%)", m_mesh.corner_count() + counts[i]));
            }
            polygon& p = m_mesh.add_polygon();
            for (std::uint32_t k = 0; k < counts[i]; ++k, ++w) {
                // The index is checked while the arguments are evaluated, so a bad one throws
                // before its corner is allocated.
                p.append(&m_mesh.allocate_corner(p, point_at(m_corner_points[w])));
                m_corners[w] = p.corners.back();
            }
            m_polygons[i] = &p;
        }
    }

    point& point_at(std::uint32_t index) const {
        if (index >= m_points.size()) {
            throw scenestore_exception(format_message(
                "Invalid point index %1% (%2% points available)", index, m_points.size()));
        }
        return *m_points[index];
    }

    void read_group(iff_chunk_reader& chunk) {
        // A group without a POLS child covers no polygons; one without MTRL uses material index 0.
        // POLS here is a single count, unlike the list of counts directly under MESH.
        std::uint32_t count = 0;
        std::uint32_t material_index = 0;
        chunk.for_each_child(m_context, [&](iff_chunk_reader& child) {
            if (child.id() == chunk_id("POLS")) {
                count = child.read_u32();
            } else if (child.id() == chunk_id("MTRL")) {
                material_index = child.read_u32();
            }
        });
        static const material_table none;
        const material_table& table = m_context.materials != nullptr ? *m_context.materials : none;
        const std::shared_ptr<material> m = table.at(material_index);
        const std::vector<polygon*>& polygons = m_mesh.polygons();
        // The counter is a member, so groups continue where the previous one stopped: counts of 2
        // and 3 cover polygons 0 to 1 and 2 to 4. A false count ends in the throw at the first
        // index past the list.
        for (std::uint32_t i = 0; i < count; ++i, ++m_group_counter) {
            if (m_group_counter >= polygons.size()) {
                throw exceptions::any_error(
                    format_message("Invalid polygon index %1% (%2% polygons available)",
                                   m_group_counter, polygons.size()));
            }
            polygons[m_group_counter]->material = m;
        }
    }

    // Reads a name, a type id, then the entries, which the map ties to the elements in list order.
    // The element list must therefore be filled before its map chunk arrives.
    template <typename E, typename Create>
    void read_map(iff_chunk_reader& chunk, mesh::attribute_table<E>& table,
                  const std::vector<E>& elements, Create create) {
        std::string name;
        chunk.read_string(name);
        const std::shared_ptr<attribute_map_base<E>> map = create(chunk.read_u32());
        map->read(chunk, elements);
        table.emplace(std::move(name), map);
    }

    void read_name_pairs(iff_chunk_reader& chunk) {
        const std::uint32_t n = chunk.read_u32();
        // Every pair costs bytes of the chunk, so the loop ends at its end for a false n.
        for (std::uint32_t i = 0; i < n; ++i) {
            std::pair<std::string, std::string> names;
            chunk.read_string(names.first);
            chunk.read_string(names.second);
            m_mesh.name_pairs().push_back(std::move(names));
        }
    }

    void read_parameter(iff_chunk_reader& chunk) {
        auto node = std::make_shared<parameter_node>();
        // The node is read before it is inserted, because insert compares names and the name comes
        // from the chunk.
        node->read(chunk, m_context);
        m_mesh.parameters().insert(std::move(node));
    }

    mesh& m_mesh;
    read_context& m_context;
    std::uint64_t m_body_size;
    std::vector<point*> m_points;
    std::vector<corner*> m_corners;
    std::vector<polygon*> m_polygons;
    std::vector<std::uint32_t> m_corner_points;
    std::uint64_t m_group_counter = 0;
};

} // namespace

// Empties the target first, then feeds the children to one reader, whose lists and group counter
// must last for the whole chunk. An error partway leaves the elements made so far in the target.
void read_mesh(mesh& target, iff_chunk_reader& chunk, read_context& context) {
    target.clear();
    mesh_reader reader(target, chunk, context);
    while (chunk.has_more()) {
        if (context.progress != nullptr) {
            context.progress->step(1);
        }
        chunk.read_child(context, [&](iff_chunk_reader& child) { reader.read_child(child); });
    }
}

} // namespace vyre::scenestore
