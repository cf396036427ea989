#pragma once
// Test helpers for whole scenes: reading from and writing to bytes, and log capture.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/exceptions.h"
#include "engine/core/log_category.h"
#include "engine/core/log_entry.h"
#include "engine/core/log_listener.h"
#include "engine/core/logger.h"
#include "engine/core/progress_report.h"
#include "engine/scenestore/memory_streams.h"
#include "engine/scenestore/scene_reader.h"
#include "engine/scenestore/scene_writer.h"
#include "tests/engine/scenestore/chunk_bytes.h"

namespace vyre::scenestore::testing {

inline std::shared_ptr<scene> read_bytes(const bytes& data) {
    memory_input_stream stream(data, "scene.vscs");
    null_progress_report progress;
    return read_scene(stream, progress);
}

inline bytes write_bytes(const scene& s) {
    memory_output_stream stream;
    write_scene(stream, s);
    return stream.bytes();
}

// A scene file around top-level chunks.
inline bytes scene_file(const bytes& body) { return chunk("FORM", hex("56 53 43 53") + body); }

inline bytes name_chunk(const std::string& name) {
    bytes text(name.begin(), name.end());
    text.push_back(0);
    if (name.size() % 2 == 0) text.push_back(0);
    return chunk("NAME", text);
}

// The what() text of the error `action` raises, checked to be of class E.
template <typename E, typename F>
std::string scene_error(F&& action) {
    try {
        action();
    } catch (const E& error) {
        return error.what();
    } catch (const std::exception& other) {
        return std::string("wrong class: ") + other.what();
    }
    return "no error";
}

// Collects the entries of the global logger.
class log_capture : public logging::log_listener {
public:
    struct record {
        const logging::category* category;
        std::string text;
    };

    void write(const logging::log_entry& entry) override {
        records.push_back({entry.category, entry.message});
    }

    std::vector<record> records;
};

// Attaches a capture for the scope.
struct log_scope {
    log_scope() : capture(std::make_shared<log_capture>()) {
        logging::global_logger().attach(capture);
    }
    ~log_scope() { logging::global_logger().detach(capture); }
    log_scope(const log_scope&) = delete;
    log_scope& operator=(const log_scope&) = delete;

    bool has(const logging::category* category, const std::string& text) const {
        for (const auto& r : capture->records) {
            if (r.category == category && r.text == text) return true;
        }
        return false;
    }

    std::shared_ptr<log_capture> capture;
};

} // namespace vyre::scenestore::testing
