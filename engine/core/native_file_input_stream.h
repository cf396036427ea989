#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/input_stream.h"

namespace vyre {

struct file_closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using file_handle = std::unique_ptr<std::FILE, file_closer>;

// A file on disk, opened for reading at construction. Sizes and positions are 64-bit.
class native_file_input_stream : public bounded_input_stream {
public:
    // Raises native_file_error "attempt_open() <errno>: <text>" when the file cannot be
    // opened or is a folder.
    explicit native_file_input_stream(std::wstring path);

    std::size_t read(void* buffer, std::size_t size) override;
    std::size_t skip(std::size_t count) override;
    void seek(std::uint64_t position) override;
    std::uint64_t tell() override;
    std::uint64_t size() override;
    std::shared_ptr<const exceptions::context> error_context() const override;

    const std::wstring& path() const { return m_path; }
    const std::wstring& absolute_path() const { return m_absolute; }

private:
    void attempt_open(const std::string& absolute);

    std::wstring m_path;
    std::wstring m_absolute;
    std::shared_ptr<const exceptions::context> m_context;
    file_handle m_file;
};

} // namespace vyre
