/*
 * Builds the texts of the scene-store errors in their constructors and stores them through the
 * inherited set_message.
 */
#include "engine/scenestore/scenestore_exception.h"

#include "engine/core/format.h"
#include "engine/scenestore/type_name.h"

namespace vyre::scenestore {

scenestore_exception::scenestore_exception(const std::string& message) {
    set_message(message.c_str());
}

// Names the found type and delegates, so both forms share one wording.
incompatible_value_exception::incompatible_value_exception(const std::type_info& wanted,
                                                           const std::type_info& found)
    : incompatible_value_exception(wanted, type_name(found)) {}

incompatible_value_exception::incompatible_value_exception(const std::type_info& wanted,
                                                           const std::string& found) {
    // The found side fills %1%, although it is the second parameter.
    set_message(format_message("%1% is not convertible to %2%", found, type_name(wanted)).c_str());
}

} // namespace vyre::scenestore
