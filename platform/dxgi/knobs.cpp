/*
 * Keeps one process-wide set of test switches and lets tests write them, so DXGI code that reads
 * them picks up a change at its next read. It also reads a chain's counters straight from its
 * implementation object.
 */
#include "platform/dxgi/knobs.h"

#include "platform/dxgi/swap_chain.h"
#include "platform/dxgi/test_api.h"

namespace win32 {

namespace dxgi {

// The static is built on first use. Its members are separate atomics, so another thread can see
// one knob changed before the next.
test_knobs& knobs() {
    static test_knobs values;
    return values;
}

} // namespace dxgi

namespace dxgi_test {

void set_adapter_count(unsigned count) { dxgi::knobs().adapter_count = count; }
void set_occluded(bool on) { dxgi::knobs().occluded = on; }
void set_create_occluded(bool on) { dxgi::knobs().create_occluded = on; }
void set_fullscreen_unavailable(bool on) { dxgi::knobs().fullscreen_unavailable = on; }
void set_swap_chain1(bool on) { dxgi::knobs().swap_chain1 = on; }
void set_vsync_pacing(bool on) { dxgi::knobs().vsync_pacing = on; }
void set_outputs_hidden(bool on) { dxgi::knobs().outputs_hidden = on; }
void set_detached_outputs(unsigned mask) { dxgi::knobs().detached_outputs = mask; }

// These values must match the initializers of test_knobs, or a reset leaves a state that differs
// from a fresh process.
void reset() {
    set_adapter_count(1);
    set_occluded(false);
    set_create_occluded(false);
    set_fullscreen_unavailable(false);
    set_swap_chain1(true);
    set_vsync_pacing(true);
    set_outputs_hidden(false);
    set_detached_outputs(0);
}

namespace {

// The casts are unchecked, so the pointer must belong to this layer's swap_chain. They bypass
// QueryInterface: no reference is taken, and the swap_chain1 knob has no effect here.
dxgi::swap_chain* chain_of(IDXGISwapChain* swap_chain) {
    return static_cast<dxgi::swap_chain*>(static_cast<IDXGISwapChain3*>(swap_chain));
}

} // namespace

unsigned presents(IDXGISwapChain* swap_chain) { return chain_of(swap_chain)->presents(); }
LONG waitable_count(IDXGISwapChain* swap_chain) { return chain_of(swap_chain)->waitable_count(); }
void drain_waitable(IDXGISwapChain* swap_chain) { chain_of(swap_chain)->drain_waitable(); }

} // namespace dxgi_test

} // namespace win32
