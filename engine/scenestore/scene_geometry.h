#pragma once
// An item's geometry: a polygon mesh ("MESH") or an implicit geometry ("IPCT"). Items
// share geometries.
#include <cstdint>
#include <memory>

namespace vyre::scenestore {

class iff_chunk_reader;
class iff_chunk_writer;
struct read_context;
struct write_context;
class material_table;
class mesh;
class implicit_geometry;

class geometry_visitor {
public:
    virtual ~geometry_visitor() = default;
    virtual void visit(mesh& m) = 0;
    virtual void visit(const mesh& m) = 0;
    virtual void visit(implicit_geometry& g) = 0;
    virtual void visit(const implicit_geometry& g) = 0;
};

class geometry {
public:
    geometry() = default;
    geometry(const geometry&) = delete;
    geometry& operator=(const geometry&) = delete;
    virtual ~geometry() = default;

    virtual void accept(geometry_visitor& visitor) = 0;
    virtual void accept(geometry_visitor& visitor) const = 0;
    // Simplifies the parameters of the geometry's materials.
    virtual void simplify_parameters() = 0;
    // Adds the geometry's materials to the table.
    virtual void collect_materials(material_table& table) const = 0;
    virtual void read(iff_chunk_reader& chunk, read_context& context) = 0;
    virtual void write(iff_chunk_writer& chunk, write_context& context) const = 0;
};

// A new, empty geometry of the kind of the chunk id; any_error
// "Unsupported geometry type \"<id>\"" for another id.
std::shared_ptr<geometry> create_geometry(std::uint32_t type_id);
// "MESH" or "IPCT" by dynamic type; scenestore_exception for another class.
std::uint32_t geometry_type_id(const geometry& object);
// The next chunk of the parent's body as a geometry.
std::shared_ptr<geometry> read_geometry(iff_chunk_reader& parent, read_context& context);
void write_geometry(iff_chunk_writer& parent, const geometry& object, write_context& context);

} // namespace vyre::scenestore
