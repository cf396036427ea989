#pragma once
// The profiler service found in the registry. The program measures nothing by it; it
// registers a profiler that does nothing.
#include <string>

namespace vyre {

class profiler {
public:
    virtual ~profiler() = default;
    // A readable report of what was measured.
    virtual std::string text() const = 0;

protected:
    profiler() = default;
    profiler(const profiler&) = default;
    profiler& operator=(const profiler&) = default;
};

class dummy_profiler : public profiler {
public:
    std::string text() const override { return ""; }
};

} // namespace vyre
