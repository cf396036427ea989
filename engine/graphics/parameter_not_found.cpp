/*
 * Composes the message at construction, while the symbol's table is at hand.
 */
#include "engine/graphics/parameter_not_found.h"

#include <string>

#include "engine/core/symbol_table.h"

namespace vyre::graphics {

namespace {

std::string symbol_name(const symbol& name) {
    // A symbol without a table yields an empty name between the quotes.
    return name.table() == nullptr ? std::string() : name.table()->name(name);
}

} // namespace

parameter_not_found::parameter_not_found(const symbol& name) {
    set_message(("Parameter \"" + symbol_name(name) + "\" not found.").c_str());
}

} // namespace vyre::graphics
