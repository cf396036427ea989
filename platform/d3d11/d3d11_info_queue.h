#pragma once
// The device's validation messages. Every message is counted; callbacks registered here
// receive each one as it is raised, on the thread that raised it.
#include "platform/com.h"

namespace win32 {

using D3D11_MESSAGE_SEVERITY = UINT;
inline constexpr D3D11_MESSAGE_SEVERITY D3D11_MESSAGE_SEVERITY_CORRUPTION = 0;
inline constexpr D3D11_MESSAGE_SEVERITY D3D11_MESSAGE_SEVERITY_ERROR = 1;
inline constexpr D3D11_MESSAGE_SEVERITY D3D11_MESSAGE_SEVERITY_WARNING = 2;
inline constexpr D3D11_MESSAGE_SEVERITY D3D11_MESSAGE_SEVERITY_INFO = 3;

// `id` is the message's stable name ("DEVICE_DRAW_SAMPLER_MISMATCH"); `description` names
// the context and, for replayed commands, the command list and the command's index.
using D3D11_MESSAGE_CALLBACK = void (*)(D3D11_MESSAGE_SEVERITY severity, LPCSTR id,
                                        LPCSTR description, void* context);

struct ID3D11InfoQueue : IUnknown {
    WIN32_COM_INTERFACE(ID3D11InfoQueue, IUnknown)
    virtual HRESULT RegisterMessageCallback(D3D11_MESSAGE_CALLBACK callback, void* context,
                                            DWORD* cookie) = 0;
    virtual HRESULT UnregisterMessageCallback(DWORD cookie) = 0;
    // Messages raised since creation or the last ClearStoredMessages.
    virtual UINT64 GetNumStoredMessages() = 0;
    virtual void ClearStoredMessages() = 0;
};

} // namespace win32
