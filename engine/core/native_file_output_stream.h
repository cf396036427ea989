#pragma once
#include <memory>
#include <string>

#include "engine/core/native_file_input_stream.h"
#include "engine/core/output_stream.h"

namespace vyre {

// A file on disk, created (with its missing parent folders) or truncated at construction.
// Sizes and positions are 64-bit.
class native_file_output_stream : public random_access_output_stream {
public:
    explicit native_file_output_stream(std::wstring path);

    void write(const void* buffer, std::size_t size) override;
    // Raises when the buffered bytes cannot be written: a writer must learn that its file
    // is incomplete before it trusts it.
    void flush() override;
    void seek(std::uint64_t position) override;
    std::uint64_t tell() override;
    // Counts bytes still buffered as well.
    std::uint64_t size() override;
    std::shared_ptr<const exceptions::context> error_context() const override;

    const std::wstring& path() const { return m_path; }

private:
    void attempt_open();

    std::wstring m_path;
    std::shared_ptr<const exceptions::context> m_context;
    file_handle m_file;
};

} // namespace vyre
