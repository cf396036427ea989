#pragma once
#include <memory>

#include "engine/core/log_listener.h"
#include "engine/core/text_writer.h"

namespace vyre::logging {

// A listener that turns entries into text for its writer; without a writer it drops them.
class text_formatter_base : public log_listener {
public:
    explicit text_formatter_base(std::unique_ptr<text_writer> writer);

    void write(const log_entry& entry) override;

protected:
    virtual void format(const log_entry& entry) = 0;
    text_writer* writer() const { return m_writer.get(); }

private:
    std::unique_ptr<text_writer> m_writer;
};

} // namespace vyre::logging
