#pragma once
// A finished command list: the records of a deferred context and one reference to each
// object they name. It may be executed any number of times; releasing it frees both and
// gives the chunks back to the recording context's pool.
#include <memory>
#include <vector>

#include "platform/d3d11/command_arena.h"
#include "platform/d3d11/device_child.h"

namespace win32::d3d11 {

class command_list final : public device_child<ID3D11CommandList> {
public:
    command_list(std::shared_ptr<device_state> state, std::shared_ptr<chunk_pool> pool,
                 std::vector<std::unique_ptr<command_chunk>> chunks, reference_set references,
                 UINT64 number);
    ~command_list() override;

    UINT GetContextFlags() override { return 0; }

    const std::vector<std::unique_ptr<command_chunk>>& chunks() const { return m_chunks; }
    // Counts lists per device, for messages about replayed commands.
    UINT64 number() const { return m_number; }

private:
    std::shared_ptr<chunk_pool> m_pool;
    std::vector<std::unique_ptr<command_chunk>> m_chunks;
    reference_set m_references;
    UINT64 m_number;
};

} // namespace win32::d3d11
