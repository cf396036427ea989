#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/input_stream.h"

namespace vyre {

// The state behind one file_input_stream: the first mounted archive that holds the path,
// else (when loose files are allowed) the file on disk. Positions are within the entry.
class mounted_file {
public:
    // Raises any_error "No such file or directory" (naming the absolute path) when neither
    // an archive nor, if allowed, the disk has the file.
    explicit mounted_file(std::wstring path);
    mounted_file(const mounted_file&) = delete;
    mounted_file& operator=(const mounted_file&) = delete;

    std::size_t read(void* buffer, std::size_t size);
    std::size_t skip(std::size_t count);
    void seek(std::uint64_t position);
    std::uint64_t tell();
    std::uint64_t size() const { return m_size; }
    std::shared_ptr<const exceptions::context> error_context() const { return m_context; }

    const std::wstring& path() const { return m_path; }
    const std::wstring& absolute_path() const { return m_absolute; }
    // True when the bytes come from an archive entry.
    bool from_archive() const { return m_unscramble; }

private:
    bool open_from_archives(const std::string& absolute);
    std::uint64_t remaining() const { return m_position < m_size ? m_size - m_position : 0; }

    std::wstring m_path;
    std::wstring m_absolute;
    std::shared_ptr<const exceptions::context> m_context;
    std::unique_ptr<bounded_input_stream> m_inner;
    std::uint64_t m_offset = 0;
    std::uint64_t m_size = 0;
    std::uint64_t m_position = 0;
    bool m_unscramble = false;
};

} // namespace vyre
