#include "engine/graphics/graphics_error.h"

namespace vyre::graphics {

graphics_error::graphics_error(const std::string& message) { set_message(message.c_str()); }

graphics_error::graphics_error(const char* file, int line, const char* function,
                               const char* expression, const std::string& text) {
    add_text_context(text);
    add_location_context(file, line, function, expression);
}

} // namespace vyre::graphics
