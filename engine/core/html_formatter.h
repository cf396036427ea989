#pragma once
#include "engine/core/text_formatter_base.h"

namespace vyre::logging {

// Entries as rows of an HTML table: the head (titled with the computer name) before the
// first row, the footer when the formatter is destroyed after a head. Messages are written
// unescaped: the log is a local debug file.
class html_formatter : public text_formatter_base {
public:
    explicit html_formatter(std::unique_ptr<text_writer> writer);
    // Writes the footer; a failure to write it is dropped.
    ~html_formatter() override;

protected:
    void format(const log_entry& entry) override;

private:
    std::string row(const log_entry& entry) const;

    unsigned m_pixels_per_level = 24;
    bool m_preformatted = true;
    bool m_header_written = false;
};

} // namespace vyre::logging
