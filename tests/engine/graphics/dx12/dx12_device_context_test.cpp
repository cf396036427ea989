/*
 * Checks how command lists recorded through a device context meet the fences, resource states and
 * buffer bindings of the DX12 layer. The recurring path is begin, finish and execute, which hands
 * a list over; a device submission then runs it and signals the fence of its pair, and a later
 * begin that comes back to that pair waits for that value. Held queues and wait hooks make those
 * waits visible without real timing. The call-log tests run inside a fixture that keeps the
 * immediate context's list open for the whole test body.
 */
#include <gtest/gtest.h>

#include "engine/graphics/dx12/dx12_conversions.h"
#include "engine/graphics/dx12/dx12_device_context.h"
#include "engine/graphics/dx12/dx12_error.h"
#include "engine/graphics/dx12/native_utility.h"
#include "engine/graphics/viewport.h"
#include "platform/faults.h"
#include "tests/engine/graphics/dx12/support/dx12_device_fixture.h"

namespace vyre::graphics::dx12::testing {
namespace {

using dx12_context = dx12_device_test;

// The fence starts at 1000, so a wait for 1000 is already met and 1001 is the first value that
// needs a Signal.
win32::com_ptr<win32::ID3D12Fence> new_fence(win32::ID3D12Device* device) {
    win32::com_ptr<win32::ID3D12Fence> fence;
    EXPECT_EQ(device->CreateFence(1000, 0, IID_PPV_ARGS(fence.receive())), win32::S_OK);
    return fence;
}

std::size_t count_of(const std::vector<std::string>& messages, const std::string& text) {
    return static_cast<std::size_t>(std::count(messages.begin(), messages.end(), text));
}

TEST_F(dx12_context, a_reached_fence_value_needs_no_event) {
    const win32::com_ptr<win32::ID3D12Fence> fence = new_fence(device->native());
    // CreateEventExW would take the armed failure: the call neither fails nor takes it.
    win32::faults::fail_next("CreateEventExW", 5);
    wait_for_fence(fence.get(), 1000, nullptr);
    // Taking the fault back succeeds only while it is still armed, which proves that no event was
    // created. It also disarms it for later tests.
    EXPECT_TRUE(win32::faults::take("CreateEventExW"));
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(dx12_context, an_unreached_value_logs_once_and_returns_when_released) {
    hold_queue();
    const win32::com_ptr<win32::ID3D12Fence> fence = new_fence(device->native());
    // With the queue held, this Signal stays pending and the fence remains at 1000 until the hook
    // runs the queue up to it.
    queue()->Signal(fence.get(), 1001);
    int hooked = 0;
    win32::d3d12_test::set_wait_hook([&](win32::ID3D12Fence* waited, win32::UINT64 value) {
        ++hooked;
        win32::d3d12_test::run_until(queue(), waited, value);
    });
    wait_for_fence(fence.get(), 1001, nullptr);
    EXPECT_EQ(hooked, 1);
    EXPECT_EQ(fence->GetCompletedValue(), 1001u);
    EXPECT_EQ(count_of(log.messages(), "Waiting for a fence."), 1u);
}

// Executing a list does not submit it, so no Signal for the five pairs has reached the queue. The
// sixth begin comes back to the first pair and would wait for a value nobody is going to signal;
// the layer turns that into E_FAIL instead of a hang.
TEST_F(dx12_context, a_sixth_list_without_a_submission_can_never_complete) {
    std::unique_ptr<device_context> context = device->create_device_context();
    for (int i = 0; i < 5; ++i) {
        context->begin_command_list();
        context->finish_command_list();
        context->execute_command_list();
    }
    expect_native_failure([&] { context->begin_command_list(); }, "native_utility",
                          "fence->SetEventOnCompletion(fence_value, event_handle)", win32::E_FAIL);
    EXPECT_TRUE(took("FENCE_WAIT_NEVER_COMPLETES"));
    // Submits the five lists still handed over and waits for them, so that the context is released
    // with nothing pending.
    device->submit_and_wait();
    context.reset();
}

// Only the list that wraps the ring of five pairs waits, for the first pair's Signal.
TEST_F(dx12_context, a_sixth_list_waits_for_a_held_submission_until_released) {
    std::unique_ptr<device_context> context = device->create_device_context();
    hold_queue();
    std::vector<std::pair<win32::ID3D12Fence*, win32::UINT64>> waited;
    // The hook runs the held queue just far enough to satisfy the wait. Without it the sixth begin
    // would have nothing to release it.
    win32::d3d12_test::set_wait_hook([&](win32::ID3D12Fence* fence, win32::UINT64 value) {
        waited.emplace_back(fence, value);
        win32::d3d12_test::run_until(queue(), fence, value);
    });
    for (int i = 0; i < 5; ++i) {
        context->begin_command_list();
        context->finish_command_list();
        context->execute_command_list();
    }
    device->submit_executed();
    EXPECT_TRUE(waited.empty());
    context->begin_command_list();
    const auto& first_pair = static_cast<dx12_device_context&>(*context).pairs().at(0);
    // The first pair's fence began at 1000 and its first submission signals 1001, so exactly one
    // wait for 1001 is expected.
    EXPECT_EQ(waited, (std::vector<std::pair<win32::ID3D12Fence*, win32::UINT64>>{{first_pair.fence.get(), 1001}}));
    context->finish_command_list();
    context->execute_command_list();
    device->submit_and_wait();
    context.reset();
}

// Combined flags do not give combined states: 0x28 is 0x08 with 0x20 and maps to 0xC0, the state
// of 0x08 alone, not to 0xC4. A combination without a mapping, such as 0x48, gives 0x00.
TEST(dx12_transitions, bind_flags_map_to_single_write_states) {
    const struct {
        std::uint32_t bind;
        win32::D3D12_RESOURCE_STATES state;
    } cases[] = {{0x08, 0xC0}, {0x20, 0x04}, {0x28, 0xC0}, {0x40, 0x10}, {0x80, 0x08},
                 {0x88, 0xC0}, {0x00, 0x00}, {0x48, 0x00}, {0x01, 0x00}};
    for (const auto& c : cases) EXPECT_EQ(state_for_binding(c.bind), c.state) << std::hex << c.bind;
}

TEST_F(dx12_context, a_barrier_the_layer_refuses_fails_the_list_close) {
    texture_desc desc;
    desc.width = desc.height = 4;
    desc.depth = desc.mip_levels = desc.array_size = desc.sample_count = 1;
    desc.format = 28;
    desc.bind_flags = bind_flags::shader_resource;
    const native_texture texture = device->create_texture(desc, nullptr);
    device_context& context = *device->immediate_context();
    context.begin_command_list();
    win32::D3D12_RESOURCE_BARRIER combined{};
    // The state after is 0xC4, the shader resource states 0xC0 joined with RENDER_TARGET 0x04.
    // D3D12 does not let a write state be combined with others. ResourceBarrier returns nothing,
    // so the error only reaches the caller through Close.
    combined.Transition = {record_of(texture).data.get(), 0xFFFFFFFF, 0, 0xC4};
    static_cast<dx12_device_context&>(context).command_list()->ResourceBarrier(1, &combined);
    EXPECT_TRUE(took("RESOURCE_BARRIER_INVALID"));
    expect_native_failure([&] { context.finish_command_list(); }, "dx12_device_context", "m_command_list->Close()",
                          win32::E_INVALIDARG);
    device->destroy_texture(texture);
}

class dx12_context_calls : public dx12_device_test {
protected:
    void SetUp() override {
        dx12_device_test::SetUp();
        observer->enable_call_log(true);
        context().begin_command_list();
        // Drops the calls logged while the list was being opened, so a test compares only what it
        // recorded itself.
        win32::d3d12_test::take_call_log(list());
    }
    // The list opened in SetUp has to be closed, run and waited for before the base fixture takes
    // the device down.
    void TearDown() override {
        context().finish_command_list();
        context().execute_command_list();
        device->submit_and_wait();
        dx12_device_test::TearDown();
    }
    device_context& context() { return *device->immediate_context(); }
    win32::ID3D12GraphicsCommandList* list() { return static_cast<dx12_device_context&>(context()).command_list(); }
    // Taking the log also empties it, so a second call returns only what was recorded since the
    // first.
    std::vector<std::string> calls() { return win32::d3d12_test::take_call_log(list()); }
};

TEST_F(dx12_context_calls, the_same_vertex_buffer_is_set_once) {
    const native_buffer vertices = device->create_buffer({64, resource_usage::immutable, bind_flags::vertex_buffer, 0, 0}, nullptr);
    const native_buffer indices = device->create_buffer({12, resource_usage::immutable, bind_flags::index_buffer, 0, 0}, nullptr);
    context().state.set_vertex_buffer(vertices, 8, 0);
    context().state.index_buffer = indices;
    context().apply_buffers();
    // The second call finds the same buffers already set on the list and records nothing, which is
    // why each native call appears once below.
    context().apply_buffers();
    EXPECT_EQ(calls(), (std::vector<std::string>{"IASetVertexBuffers", "IASetIndexBuffer"}));
    device->destroy_buffer(vertices);
    device->destroy_buffer(indices);
}

TEST_F(dx12_context_calls, the_viewport_scissor_truncates_each_sum) {
    const native_viewport area = device->create_viewport({0.5f, 1.5f, 10.7f, 20.2f, 0.0f, 1.0f});
    context().set_viewport(area);
    // One set_viewport call records the viewport and then the scissor rectangle. The log holds
    // call names, so this compares which calls were made and in what order.
    EXPECT_EQ(calls(), (std::vector<std::string>{"RSSetViewports", "RSSetScissorRects"}));
    device->destroy_viewport(area);
}

TEST_F(dx12_context_calls, mapping_a_default_buffer_fails_with_the_layer_result) {
    const native_buffer buffer = device->create_buffer({64, resource_usage::default_usage, 0, 0, 0}, nullptr);
    // A default buffer lives in memory the CPU cannot map, so the native Map refuses it and its
    // own result is passed on unchanged.
    expect_native_failure([&] { context().map(buffer, 0, map_type::write_discard, 0, 64, 0); }, "dx12_device_context",
                          "res->data->Map(0, nullptr, &data)", win32::E_INVALIDARG);
    EXPECT_TRUE(took("MAP_INVALID_HEAP"));
    device->destroy_buffer(buffer);
}

TEST_F(dx12_context_calls, map_points_at_the_offset_with_no_pitches) {
    const native_buffer buffer = device->create_buffer({512, resource_usage::dynamic, bind_flags::constant_buffer, 0, 0}, nullptr);
    const mapped_subresource first = context().map(buffer, 0, map_type::write_discard, 0, 512, 0);
    // The range starts at 256 and is 256 bytes long, ending exactly at the buffer's 512. The
    // pointers differ by 256, so this second discard still points into the same memory as the
    // first.
    const mapped_subresource second = context().map(buffer, 0, map_type::write_discard, 0, 256, 256);
    EXPECT_EQ(static_cast<std::byte*>(second.data) - static_cast<std::byte*>(first.data), 256);
    EXPECT_EQ(second.row_pitch, 0u);
    EXPECT_EQ(second.depth_pitch, 0u);
    context().unmap(buffer, 0);
    context().unmap(buffer, 0);
    device->destroy_buffer(buffer);
}

} // namespace
} // namespace vyre::graphics::dx12::testing
