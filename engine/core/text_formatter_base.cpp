/*
 * Passes an entry on to the derived class's format only when there is a writer, so format can rely
 * on writer() not being null.
 */
#include "engine/core/text_formatter_base.h"

namespace vyre::logging {

text_formatter_base::text_formatter_base(std::unique_ptr<text_writer> writer)
    : m_writer(std::move(writer)) {}

void text_formatter_base::write(const log_entry& entry) {
    if (m_writer) {
        format(entry);
    }
}

} // namespace vyre::logging
