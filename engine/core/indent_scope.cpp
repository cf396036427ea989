/*
 * Pairs one indent with exactly one outdent: the active flag makes repeated end() calls, including
 * the destructor's, harmless.
 */
#include "engine/core/indent_scope.h"

namespace vyre::logging {

indent_scope::indent_scope() : indent_scope(global_logger()) {}

indent_scope::indent_scope(logger& indented) : m_logger(indented) { m_logger.indent(); }

indent_scope::~indent_scope() { end(); }

void indent_scope::end() {
    if (m_active) {
        m_active = false;
        m_logger.outdent();
    }
}

} // namespace vyre::logging
