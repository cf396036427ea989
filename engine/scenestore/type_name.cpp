/*
 * Turns the mangled name of a run-time type into readable text through the C++ ABI's demangler.
 */
#include "engine/scenestore/type_name.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace vyre::scenestore {

std::string type_name(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free, not
    // delete.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    if (status != 0 || demangled == nullptr) {
        return type.name();
    }
    return demangled.get();
}

} // namespace vyre::scenestore
