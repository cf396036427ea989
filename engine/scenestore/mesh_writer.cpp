// Writing a MESH body. Polygons are grouped by material and the groups ordered by the
// material's index in the file, so the same mesh always gives the same bytes.
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/core/exceptions.h"
#include "engine/scenestore/iff_chunk_writer.h"
#include "engine/scenestore/material_table.h"
#include "engine/scenestore/mesh.h"
#include "engine/scenestore/parameter_node.h"
#include "engine/scenestore/read_context.h"

namespace vyre::scenestore {

namespace {

// Numbers are tested against this before they are handed out, so the highest one given is
// 4294967293 and the casts to 32 bits lose nothing.
constexpr std::uint64_t writer_limit = 4294967294u;

// Numbers the elements first, then writes chunks that refer to them by those numbers. CRNS, POLS,
// PGRP and the numbering all walk m_groups in the same order; changing one walk alone would attach
// corners, materials or attributes to the wrong elements.
class mesh_writer {
public:
    mesh_writer(const mesh& source, write_context& context) : m_mesh(source), m_context(context) {
        // Grouping must come first, since polygon and corner numbers follow the group order.
        group();
        number();
    }

    void write(iff_chunk_writer& chunk) {
        // Counts go out before groups and maps, because the reader resolves both against elements
        // it has already made.
        write_counts(chunk);
        write_groups(chunk);
        write_maps(chunk, chunk_id("PNTA"), m_mesh.point_attributes(), m_point_numbers);
        write_maps(chunk, chunk_id("CRNA"), m_mesh.corner_attributes(), m_corner_numbers);
        write_maps(chunk, chunk_id("POLA"), m_mesh.polygon_attributes(), m_polygon_numbers);
        write_name_pairs(chunk);
        for (const std::shared_ptr<parameter_node>& node : m_mesh.parameters()) {
            iff_chunk_writer parn = chunk.begin(chunk_id("PARN"));
            node->write(parn, m_context);
            parn.end_chunk();
        }
    }

private:
    void group() {
        static const material_table none;
        const material_table& table = m_context.materials != nullptr ? *m_context.materials : none;
        for (polygon* p : m_mesh.polygons()) {
            // The map keeps its keys ascending, and polygons with the same index stay in mesh
            // order.
            m_groups[table.index_of(p->material)].push_back(p);
        }
    }

    void number() {
        std::uint64_t next = 0;
        for (const point& p : m_mesh.points()) {
            if (next >= writer_limit) throw exceptions::any_error("Too many points");
            // The attribute maps key their entries by mutable element pointers.
            m_point_numbers.emplace(const_cast<point*>(&p), static_cast<std::uint32_t>(next++));
        }
        std::uint64_t polygons = 0;
        std::uint64_t corners = 0;
        // Polygons are renumbered by group. If polygon A has material index 2 and B, after it, has
        // 0, then B becomes polygon 0 and its corners are numbered before those of A.
        for (const auto& [index, members] : m_groups) {
            for (polygon* p : members) {
                if (polygons >= writer_limit) throw exceptions::any_error("Too many polygons");
                m_polygon_numbers.emplace(p, static_cast<std::uint32_t>(polygons++));
                for (corner* c : p->corners) {
                    if (corners >= writer_limit) throw exceptions::any_error("Too many corners");
                    // The number equals the corner's position in CRNS, which is how the reader
                    // finds it again for CRNA.
                    m_corner_numbers.emplace(c, static_cast<std::uint32_t>(corners++));
                }
            }
        }
    }

    void write_counts(iff_chunk_writer& chunk) {
        iff_chunk_writer pnts = chunk.begin(chunk_id("PNTS"));
        pnts.write_u32(static_cast<std::uint32_t>(m_mesh.points().size()));
        pnts.end_chunk();
        iff_chunk_writer crns = chunk.begin(chunk_id("CRNS"));
        for (const auto& [index, members] : m_groups) {
            for (const polygon* p : members) {
                // A corner whose point does not belong to this mesh has no number, and at() throws
                // for it.
                for (const corner* c : p->corners) crns.write_u32(m_point_numbers.at(c->point));
            }
        }
        crns.end_chunk();
        iff_chunk_writer pols = chunk.begin(chunk_id("POLS"));
        for (const auto& [index, members] : m_groups) {
            // One corner count per polygon; the reader cuts the CRNS list into polygons by these.
            for (const polygon* p : members) pols.write_u32(static_cast<std::uint32_t>(p->corners.size()));
        }
        pols.end_chunk();
    }

    void write_groups(iff_chunk_writer& chunk) {
        // Polygon numbers are not stored: the reader assigns materials by a running count, so the
        // groups must appear in the order used for POLS. A mesh without polygons gets no PGRP at
        // all.
        for (const auto& [index, members] : m_groups) {
            iff_chunk_writer pgrp = chunk.begin(chunk_id("PGRP"));
            iff_chunk_writer pols = pgrp.begin(chunk_id("POLS"));
            pols.write_u32(static_cast<std::uint32_t>(members.size()));
            pols.end_chunk();
            iff_chunk_writer mtrl = pgrp.begin(chunk_id("MTRL"));
            mtrl.write_u32(index);
            mtrl.end_chunk();
            pgrp.end_chunk();
        }
    }

    // Stores name, type id and entries in the order read_map takes them. The numbers passed in
    // must belong to the same kind of element as the table, since the entries are written through
    // them.
    template <typename E>
    void write_maps(iff_chunk_writer& chunk, std::uint32_t id, const mesh::attribute_table<E>& table,
                    const std::unordered_map<E, std::uint32_t>& numbers) {
        for (const auto& [name, map] : table) {
            const std::uint32_t type = attribute_map_type_id(*map);
            iff_chunk_writer body = chunk.begin(id);
            body.write_string(name);
            body.write_u32(type);
            map->write(body, numbers);
            body.end_chunk();
        }
    }

    void write_name_pairs(iff_chunk_writer& chunk) {
        iff_chunk_writer sdfr = chunk.begin(chunk_id("SDFR"));
        // The count is written even when it is 0, so SDFR is present in each MESH body.
        sdfr.write_u32(static_cast<std::uint32_t>(m_mesh.name_pairs().size()));
        for (const auto& [first, second] : m_mesh.name_pairs()) {
            sdfr.write_string(first);
            sdfr.write_string(second);
        }
        sdfr.end_chunk();
    }

    const mesh& m_mesh;
    write_context& m_context;
    std::map<std::uint32_t, std::vector<polygon*>> m_groups;
    std::unordered_map<point*, std::uint32_t> m_point_numbers;
    std::unordered_map<corner*, std::uint32_t> m_corner_numbers;
    std::unordered_map<polygon*, std::uint32_t> m_polygon_numbers;
};

} // namespace

// The writer lives for this one call; its numbers hold raw element pointers, so the mesh must not
// change meanwhile.
void write_mesh(const mesh& source, iff_chunk_writer& chunk, write_context& context) {
    mesh_writer(source, context).write(chunk);
}

} // namespace vyre::scenestore
