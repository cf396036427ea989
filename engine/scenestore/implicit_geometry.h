#pragma once
// A shape named by a type text, with parameters and materials of its own. Body: "TYPE"
// string, "PARN" per node, "MTRL" u32 scene material index per material.
#include <string>

#include "engine/scenestore/material_table.h"
#include "engine/scenestore/parameter_collection.h"
#include "engine/scenestore/scene_geometry.h"

namespace vyre::scenestore {

class implicit_geometry : public geometry {
public:
    const std::string& type() const { return m_type; }
    void set_type(std::string type) { m_type = std::move(type); }
    parameter_collection& parameters() { return m_parameters; }
    const parameter_collection& parameters() const { return m_parameters; }
    material_table& materials() { return m_materials; }
    const material_table& materials() const { return m_materials; }

    void accept(geometry_visitor& visitor) override { visitor.visit(*this); }
    void accept(geometry_visitor& visitor) const override { visitor.visit(*this); }
    void simplify_parameters() override {}
    // Adds every own material without looking first; one already held raises.
    void collect_materials(material_table& table) const override;
    void read(iff_chunk_reader& chunk, read_context& context) override;
    void write(iff_chunk_writer& chunk, write_context& context) const override;

private:
    std::string m_type;
    parameter_collection m_parameters;
    material_table m_materials;
};

} // namespace vyre::scenestore
