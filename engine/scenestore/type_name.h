#pragma once
// Readable run-time class names for error texts (the compiler's own names are mangled).
#include <string>
#include <typeinfo>

namespace vyre::scenestore {

// "vyre::scenestore::constant_value_source<float>" rather than the mangled form; the
// mangled name when it cannot be demangled.
std::string type_name(const std::type_info& type);

} // namespace vyre::scenestore
