#pragma once
// Test listeners and writers that keep what they receive.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log_listener.h"
#include "engine/core/text_writer.h"

namespace vyre::logging::testing {

// Keeps every entry; the logger calls it under its mutex.
class capturing_listener : public log_listener {
public:
    void write(const log_entry& entry) override { entries.push_back(entry); }
    std::vector<log_entry> entries;
};

class throwing_listener : public log_listener {
public:
    void write(const log_entry&) override { throw std::runtime_error("listener failed"); }
};

// Keeps each write separately, in a list that outlives the writer.
class capturing_writer : public text_writer {
public:
    explicit capturing_writer(std::shared_ptr<std::vector<std::string>> writes)
        : m_writes(std::move(writes)) {}
    void write(const std::string& text) override {
        if (fail_from_write == 0) throw std::runtime_error("writer failed");
        --fail_from_write;
        m_writes->push_back(text);
    }
    int fail_from_write = -1; // writes before the writer starts failing; -1 never

private:
    std::shared_ptr<std::vector<std::string>> m_writes;
};

} // namespace vyre::logging::testing
