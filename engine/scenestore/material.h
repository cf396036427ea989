#pragma once
// A named material with its parameters; polygons and implicit geometries refer to it.
#include <string>

#include "engine/scenestore/parameter_collection.h"

namespace vyre::scenestore {

class material {
public:
    material() = default;
    explicit material(std::string name) : m_name(std::move(name)) {}

    const std::string& name() const { return m_name; }
    void set_name(std::string name) { m_name = std::move(name); }
    parameter_collection& parameters() { return m_parameters; }
    const parameter_collection& parameters() const { return m_parameters; }

private:
    std::string m_name;
    parameter_collection m_parameters;
};

} // namespace vyre::scenestore
