/*
 * Moves the process into the scratch folder on construction and back to the former directory on
 * destruction. The current directory belongs to the whole process, so overlapping objects must end
 * in reverse order of creation.
 */
#pragma once
// The shared scratch folder, the current directory while the object lives.
#include <filesystem>
#include <string>

#include "tests/support/scratch_dir.h"

namespace vyre::ui::testing {

class scratch_directory : public vyre::testing::scratch_dir {
public:
    scratch_directory() : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(path());
    }
    ~scratch_directory() {
        // The error_code overload keeps a failed return from throwing out of the destructor. This
        // body runs before the base class destructor, so the process has left the folder by then.
        std::error_code ignored;
        std::filesystem::current_path(m_previous, ignored);
    }

    bool exists(const std::string& name) const { return std::filesystem::exists(path() / name); }
    std::string read(const std::string& name) const { return vyre::testing::read_file(path() / name); }

private:
    std::filesystem::path m_previous;
};

} // namespace vyre::ui::testing
