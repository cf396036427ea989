#pragma once
// X keysyms to Windows virtual keys: level 0 of the key, or level 1 for the keypad's digits
// and decimal point while Num Lock is on. Keys without a virtual key give 0.
#include <cstdint>

namespace win32::detail {

int virtual_key_of_keysym(std::uint32_t level0, std::uint32_t level1, bool num_lock);

} // namespace win32::detail
