/*
 * Moves the text into a newly allocated source whose ownership the caller can share.
 */
#include "engine/graphics/parameter_source.h"

namespace vyre::graphics {

std::shared_ptr<basic_parameter_source<std::string>> make_string_parameter_source(
    std::string value) {
    return std::make_shared<basic_parameter_source<std::string>>(std::move(value));
}

} // namespace vyre::graphics
