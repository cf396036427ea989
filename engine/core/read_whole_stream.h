#pragma once
#include <vector>

#include "engine/core/input_stream.h"

namespace vyre {

// Every byte of the stream, from its start. Fewer bytes than its size raise eof_reached
// with the stream's context.
std::vector<char> read_whole_stream(bounded_input_stream& stream);

} // namespace vyre
