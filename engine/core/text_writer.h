#pragma once
#include <string>

namespace vyre::logging {

// Where formatted log text goes.
class text_writer {
public:
    virtual ~text_writer() = default;
    virtual void write(const std::string& text) = 0;
};

} // namespace vyre::logging
