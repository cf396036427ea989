/*
 * Wraps a Windows critical section, which the owning thread may enter again if it leaves equally
 * often.
 */
#include "engine/core/light_mutex.h"

#include "engine/core/exceptions.h"

namespace vyre::concurrent {

light_mutex::light_mutex() : m_section(std::make_unique<win32::CRITICAL_SECTION>()) {
    // When this throws, the destructor does not run, so a section that was never initialised is
    // not deleted.
    if (!win32::InitializeCriticalSectionEx(m_section.get(), 1000, 0)) {
        throw exceptions::any_error("light_mutex construction failed");
    }
}

light_mutex::~light_mutex() { win32::DeleteCriticalSection(m_section.get()); }

void light_mutex::lock() { win32::EnterCriticalSection(m_section.get()); }

void light_mutex::unlock() { win32::LeaveCriticalSection(m_section.get()); }

} // namespace vyre::concurrent
