#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/native_file_input_stream.h"

namespace vyre {

// One zlib-compressed archive entry, inflated into memory when opened. Positions are those
// of the archive file (entry offset + position in the entry), as for a stored entry; errors
// name the archive file.
class compressed_native_file_input_stream : public native_file_input_stream {
public:
    compressed_native_file_input_stream(std::wstring archive_path, std::uint64_t offset,
                                        std::uint64_t size, std::uint64_t compressed_size);

    std::size_t read(void* buffer, std::size_t size) override;
    std::size_t skip(std::size_t count) override;
    void seek(std::uint64_t position) override;
    std::uint64_t tell() override;
    std::uint64_t size() override;

private:
    void decompress(std::uint64_t size, std::uint64_t compressed_size);
    std::vector<unsigned char> read_compressed(std::uint64_t compressed_size);

    std::uint64_t m_offset;
    std::vector<unsigned char> m_block;
    std::uint64_t m_position = 0;
};

} // namespace vyre
