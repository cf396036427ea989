/*
 * Ties a finished list's memory to its lifetime: the destructor releases the named objects, then
 * returns the emptied table and the chunks to the pool, which the shared pointer keeps alive even
 * after the recording context is gone.
 */
#include "platform/d3d11/command_list.h"

namespace win32::d3d11 {

command_list::command_list(std::shared_ptr<device_state> state, std::shared_ptr<chunk_pool> pool,
                           std::vector<std::unique_ptr<command_chunk>> chunks,
                           reference_set references, UINT64 number)
    : device_child(std::move(state)),
      m_pool(std::move(pool)),
      m_chunks(std::move(chunks)),
      m_references(std::move(references)),
      m_number(number) {}

command_list::~command_list() {
    m_pool->give_back_set_storage(m_references.release_all());
    m_pool->give_back(std::move(m_chunks));
}

} // namespace win32::d3d11
