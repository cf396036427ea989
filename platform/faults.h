#pragma once
// Fault injection for tests: "the next call of X fails with code C". Inert unless armed.
#include <string_view>

#include "platform/types.h"

namespace win32::faults {

// Arms one failure of the named call (for example "CreateMutexExW").
void fail_next(std::string_view call, DWORD code);
// Disarms every pending failure.
void clear();
// Called by the layer at the top of an injectable call: when a failure is armed for it,
// disarms it, sets the last error and returns true.
bool take(std::string_view call);

} // namespace win32::faults
