#pragma once
// Errors raised while reading, writing or binding scene-store values.
#include <string>
#include <typeinfo>

#include "engine/core/exceptions.h"

namespace vyre::scenestore {

class scenestore_exception : public exceptions::contextual_exception {
public:
    scenestore_exception() = default;
    explicit scenestore_exception(const std::string& message);
};

// A source bound to a holder of another value type.
// "<found source class> is not convertible to <wanted value type>"
class incompatible_value_exception : public scenestore_exception {
public:
    incompatible_value_exception(const std::type_info& wanted, const std::type_info& found);
    // For a found side that has no run-time type, such as a missing source.
    incompatible_value_exception(const std::type_info& wanted, const std::string& found);
};

} // namespace vyre::scenestore
