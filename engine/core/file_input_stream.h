#pragma once
#include <string>

#include "engine/core/input_stream.h"
#include "engine/core/mounted_file.h"

namespace vyre {

// How every loader opens its files: the mounted archives first, in mount order, then the
// disk when loose files are allowed.
class file_input_stream : public bounded_input_stream {
public:
    explicit file_input_stream(std::wstring path) : m_file(std::move(path)) {}

    std::size_t read(void* buffer, std::size_t size) override { return m_file.read(buffer, size); }
    std::size_t skip(std::size_t count) override { return m_file.skip(count); }
    void seek(std::uint64_t position) override { m_file.seek(position); }
    std::uint64_t tell() override { return m_file.tell(); }
    std::uint64_t size() override { return m_file.size(); }
    std::shared_ptr<const exceptions::context> error_context() const override {
        return m_file.error_context();
    }

    const mounted_file& file() const { return m_file; }

private:
    mounted_file m_file;
};

} // namespace vyre
