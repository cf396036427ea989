#pragma once
#include "engine/core/symbol.h"
#include "engine/graphics/graphics_error.h"

namespace vyre::graphics {

// "Parameter \"<name>\" not found.", the name read from the symbol's table.
class parameter_not_found : public graphics_exception {
public:
    explicit parameter_not_found(const symbol& name);
};

} // namespace vyre::graphics
