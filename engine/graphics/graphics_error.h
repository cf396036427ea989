#pragma once
// Errors of the device layer. Every back-end error derives from graphics_exception, so
// code above the back-ends catches one type whatever the API.
#include <string>

#include "engine/core/exceptions.h"

namespace vyre::graphics {

class graphics_exception : public exceptions::contextual_exception {};

class graphics_error : public graphics_exception {
public:
    explicit graphics_error(const std::string& message);
    // The error text becomes a text context followed by the location context, so what()
    // reads "location: text: " with an empty message.
    graphics_error(const char* file, int line, const char* function, const char* expression,
                   const std::string& text);
};

} // namespace vyre::graphics

// A graphics_error carrying the failing expression and this source location.
#define VYRE_GRAPHICS_ERROR(expression, text)                                                 \
    ::vyre::graphics::graphics_error(__FILE__, __LINE__, __PRETTY_FUNCTION__, expression, text)
