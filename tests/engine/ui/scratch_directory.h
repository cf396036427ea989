#pragma once
// A fresh directory that is the current directory while the object lives.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace vyre::ui::testing {

class scratch_directory {
public:
    scratch_directory() : m_previous(std::filesystem::current_path()) {
        std::random_device seed;
        m_path = std::filesystem::temp_directory_path() /
                 ("vyre_ui_test_" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(m_path);
        std::filesystem::current_path(m_path);
    }
    ~scratch_directory() {
        std::error_code ignored;
        std::filesystem::current_path(m_previous, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    scratch_directory(const scratch_directory&) = delete;
    scratch_directory& operator=(const scratch_directory&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(m_path / name, std::ios::binary) << bytes;
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(m_path / name); }
    std::string read(const std::string& name) const {
        std::ifstream in(m_path / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_path;
};

} // namespace vyre::ui::testing
