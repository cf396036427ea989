#pragma once
// Messages with numbered placeholders ("%1% failed [%2%]"), the engine's one way of
// putting values into texts.
#include <string>

#include <boost/format.hpp>

namespace vyre {

template <typename... Args>
std::string format_message(const std::string& pattern, const Args&... args) {
    boost::format f(pattern);
    (f % ... % args);
    return f.str();
}

} // namespace vyre
