#pragma once
// The device's validation messages, reached by QueryInterface on the device. Every message
// is counted; callbacks registered here receive each one on the thread that raised it
// (the queue's thread for what replay finds).
#include "platform/com.h"

namespace win32 {

using D3D12_MESSAGE_SEVERITY = UINT;
inline constexpr D3D12_MESSAGE_SEVERITY D3D12_MESSAGE_SEVERITY_CORRUPTION = 0;
inline constexpr D3D12_MESSAGE_SEVERITY D3D12_MESSAGE_SEVERITY_ERROR = 1;
inline constexpr D3D12_MESSAGE_SEVERITY D3D12_MESSAGE_SEVERITY_WARNING = 2;
inline constexpr D3D12_MESSAGE_SEVERITY D3D12_MESSAGE_SEVERITY_INFO = 3;

// `id` is the message's stable name ("DRAW_ROOT_PARAMETER_NOT_SET"); `description` says
// what was wrong and, for replayed commands, names the list and the command's index.
using D3D12_MESSAGE_CALLBACK = void (*)(D3D12_MESSAGE_SEVERITY severity, LPCSTR id,
                                        LPCSTR description, void* context);

struct ID3D12InfoQueue : IUnknown {
    WIN32_COM_INTERFACE(ID3D12InfoQueue, IUnknown)
    virtual HRESULT RegisterMessageCallback(D3D12_MESSAGE_CALLBACK callback, void* context,
                                            DWORD* cookie) = 0;
    virtual HRESULT UnregisterMessageCallback(DWORD cookie) = 0;
    // Messages raised since creation or the last ClearStoredMessages.
    virtual UINT64 GetNumStoredMessages() = 0;
    virtual void ClearStoredMessages() = 0;
};

} // namespace win32
