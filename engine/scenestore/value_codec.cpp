#include "engine/scenestore/value_codec.h"

#include "engine/scenestore/constant_value_source.h"
#include "engine/scenestore/type_name.h"

namespace vyre::scenestore {

// The same error as writing any source without a type id, which is the only way a double
// constant could reach a file.
void throw_no_file_form_for_double() {
    throw exceptions::any_error("No type id defined for " +
                                type_name(typeid(constant_value_source<double>)) +
                                ", in animatable_value_source_base");
}

} // namespace vyre::scenestore
