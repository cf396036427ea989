#pragma once
#include "engine/core/logger.h"

namespace vyre::logging {

// Raises a logger's indentation for a scope (the global logger's by default).
class indent_scope {
public:
    indent_scope();
    explicit indent_scope(logger& indented);
    ~indent_scope();
    indent_scope(const indent_scope&) = delete;
    indent_scope& operator=(const indent_scope&) = delete;

    // Lowers the indentation before the scope ends; the destructor then leaves it alone.
    void end();

private:
    logger& m_logger;
    bool m_active = true;
};

} // namespace vyre::logging
