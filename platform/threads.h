#pragma once
// Threads, processor affinity and yielding. A thread made here starts at once on a
// trampoline that waits at a start gate, which is how "created suspended" is served: the
// body runs only once ResumeThread opens the gate.
#include "platform/handles.h"

namespace win32 {

using DWORD_PTR = ULONG_PTR;

inline constexpr unsigned CREATE_SUSPENDED = 0x00000004;

using thread_entry = unsigned (*)(void* argument);

// Creates a thread running entry(argument); with CREATE_SUSPENDED it waits for
// ResumeThread. *thread_id receives a process-unique id. Returns an empty handle with the
// last error set when the system refuses a thread.
HANDLE _beginthreadex(void* security, unsigned stack_size, thread_entry entry, void* argument,
                      unsigned flags, unsigned* thread_id);

// Opens a suspended thread's start gate. Returns the previous suspend count (1 when it was
// suspended, 0 when it already ran), or DWORD(-1) with the last error set.
DWORD ResumeThread(const HANDLE& thread);

// The calling thread's system id (gettid). The ids _beginthreadex hands out come from a
// counter of their own and are not comparable with it.
DWORD GetCurrentThreadId();

// Pseudo handles: they stand for "the calling thread" and "this process" and are never closed.
const HANDLE& GetCurrentThread();
const HANDLE& GetCurrentProcess();

// The CPUs 0 to 63 this process may run on, one bit each; the system mask is the same set.
BOOL GetProcessAffinityMask(const HANDLE& process, DWORD_PTR* process_mask,
                            DWORD_PTR* system_mask);

// Gives the rest of the time slice to another ready thread. TRUE when one was ready; on this
// layer the answer is always TRUE, the scheduler does not say.
BOOL SwitchToThread();

} // namespace win32
