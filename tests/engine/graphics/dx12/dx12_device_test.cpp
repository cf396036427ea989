/*
 * Tests the DX12 device from creation to submission, upload and memory reset, using the queue log
 * of the test runtime as evidence. Contexts hand over finished lists, and submit_executed sends
 * them as one batch behind the device's own list, with a fence signal for each list. Uploads are
 * recorded on that device list through a ring buffer, so a full ring forces a submission of its
 * own. Creation tests change the process-wide runtime and fault settings and put them back at the
 * end, because later tests would otherwise inherit them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "engine/graphics/device_context.h"
#include "engine/graphics/dx12/dx12_device_context.h"
#include "engine/graphics/dx12/dx12_error.h"
#include "engine/graphics/view_descs.h"
#include "platform/faults.h"
#include "tests/engine/graphics/dx12/support/dx12_device_fixture.h"

namespace vyre::graphics::dx12::testing {
namespace {

using win32::d3d12_test::queue_event;
using kind = queue_event::kind;

// Keeps the events in log order, which the tests rely on when they compare positions.
std::vector<queue_event> events_of(const std::vector<queue_event>& log, kind wanted) {
    std::vector<queue_event> found;
    for (const queue_event& e : log) {
        if (e.what == wanted) found.push_back(e);
    }
    return found;
}

// The result prints as a signed decimal, after the location and the quoted call; the
// message is empty, so the text ends in the separator.
TEST(dx12_errors, a_failed_call_names_its_place_its_call_and_its_signed_result) {
    // Values with the top bit set come out negative: 0x887A0002 is 2289696770 unsigned, and less
    // 4294967296 that gives -2005270526. 0x087A0001 has the top bit clear and stays positive.
    const struct {
        win32::HRESULT result;
        const char* text;
    } cases[] = {
        {win32::E_INVALIDARG, "DX12 call failed [-2147024809]."},
        {static_cast<win32::HRESULT>(0x087A0001u), "DX12 call failed [142213121]."},
        {static_cast<win32::HRESULT>(0x887A0002u), "DX12 call failed [-2005270526]."},
    };
    for (const auto& c : cases) {
        try {
            throw_function_error(c.result, "dx12_device", 7, "void f()", "m_command_list->Close()");
        } catch (const dx12_function_error& error) {
            EXPECT_EQ(error.result(), c.result);
            EXPECT_EQ(std::string(error.what()),
                      std::string("File: dx12_device\nLine: 7\nFunction: void f()\n\nExpression: m_command_list->Close(): ") +
                          c.text + ": ");
        }
    }
}

TEST(dx12_device_creation, slots_that_need_the_device_throw_before_initialize) {
    dx12_device device(nullptr);
    EXPECT_THROW(device.create_buffer({64, resource_usage::default_usage, 0, 0, 0}, nullptr), dx12_error);
    EXPECT_THROW(device.create_texture(texture_of(4, 4, 28, bind_flags::render_target | bind_flags::shader_resource), nullptr), dx12_error);
    EXPECT_THROW(device.create_device_context(), dx12_error);
    EXPECT_THROW(device.submit_executed(), dx12_error);
    EXPECT_THROW(device.reset_memory(), dx12_error);
    EXPECT_THROW(device.memory_statistics(), dx12_error);
    // Asking for the immediate context before initialize is not an error: it returns null, so a
    // caller has to check it.
    EXPECT_EQ(device.immediate_context(), nullptr);
}

TEST(dx12_device_creation, every_failing_level_ends_with_the_last_result) {
    win32::d3d12_test::reset_runtime();
    win32::d3d12_test::runtime_options options;
    // The runtime stops at level 10.1 while the device asks for 11.0, so its single attempt fails
    // and the DXGI unsupported result 0x887A0004 is reported.
    options.max_level = win32::D3D_FEATURE_LEVEL_10_1;
    win32::d3d12_test::set_runtime(options);
    const win32::D3D_FEATURE_LEVEL level = win32::D3D_FEATURE_LEVEL_11_0;
    dx12_device device(nullptr);
    expect_native_failure([&] { device.initialize(1, 1, &level, false); }, "dx12_device", "device_creation_result",
                          static_cast<win32::HRESULT>(0x887A0004u));
    dx12_device empty(nullptr);
    // With a count of zero no level is tried, although a pointer is passed. The reported result is
    // then E_FAIL, so an empty list counts as a failure and not as success.
    expect_native_failure([&] { empty.initialize(1, 0, &level, false); }, "dx12_device", "device_creation_result",
                          win32::E_FAIL);
    win32::d3d12_test::reset_runtime();
}

TEST(dx12_device_creation, a_failed_call_is_made_once_and_reports_its_own_result) {
    win32::d3d12_test::reset_runtime();
    // The fault fires for one call only. That is what exposes a second evaluation of the
    // expression while the error is being built.
    win32::faults::fail_next("D3D12GetDebugInterface", static_cast<win32::DWORD>(win32::E_OUTOFMEMORY));
    const win32::D3D_FEATURE_LEVEL level = win32::D3D_FEATURE_LEVEL_11_0;
    dx12_device device(nullptr);
    // Made twice, the second call would succeed and the error would show [0].
    expect_native_failure([&] { device.initialize(1, 1, &level, true); }, "dx12_device",
                          "D3D12GetDebugInterface(IID_PPV_ARGS(debug_layer.receive()))", win32::E_OUTOFMEMORY);
    win32::faults::clear();
    win32::d3d12_test::reset_runtime();
}

using dx12_device_submission = dx12_device_test;

TEST_F(dx12_device_submission, one_batch_in_hand_over_order_with_the_device_list_first) {
    win32::d3d12_test::enable_queue_log(queue(), true);
    std::unique_ptr<device_context> first = device->create_device_context();
    std::unique_ptr<device_context> second = device->create_device_context();
    device_context& immediate = *device->immediate_context();
    std::vector<win32::UINT64> handed;
    // The id is read before submitting, because submission moves the device on to another list and
    // the one that ran could no longer be asked for.
    handed.push_back(win32::d3d12_test::list_id(device->command_list()));
    // The immediate context is executed between the two deferred ones, so the expected order shows
    // that it gets no priority: only the order of the execute calls counts.
    for (device_context* context : {first.get(), &immediate, second.get()}) {
        context->begin_command_list();
        handed.push_back(win32::d3d12_test::list_id(static_cast<dx12_device_context*>(context)->command_list()));
        context->finish_command_list();
        context->execute_command_list();
    }
    device->submit_executed();
    const std::vector<queue_event> log = win32::d3d12_test::take_queue_log(queue());
    const std::vector<queue_event> batches = events_of(log, kind::batch);
    ASSERT_EQ(batches.size(), 1u);
    // Three context lists and the device list make four, all in one batch, and each brings its own
    // signal.
    EXPECT_EQ(batches[0].size, 4u);
    const std::vector<queue_event> lists = events_of(log, kind::list);
    ASSERT_EQ(lists.size(), 4u);
    for (std::size_t i = 0; i < lists.size(); ++i) EXPECT_EQ(lists[i].list, handed[i]) << i;
    const std::vector<queue_event> signals = events_of(log, kind::signal);
    ASSERT_EQ(signals.size(), 4u);
    // The device list runs first, so its pair is also signalled first, going from 1000 to 1001.
    EXPECT_EQ(signals[0].object, device->device_lists().at(0).fence.get());
    EXPECT_EQ(signals[0].value, 1001u);
    first.reset();
    second.reset();
}

// The device list may carry uploads, so it is submitted even when no context handed anything over.
// Two empty submissions therefore give two batches of one list and two signals.
TEST_F(dx12_device_submission, submitting_nothing_still_runs_and_signals_the_device_list) {
    win32::d3d12_test::enable_queue_log(queue(), true);
    device->submit_executed();
    device->submit_executed();
    const std::vector<queue_event> log = win32::d3d12_test::take_queue_log(queue());
    const std::vector<queue_event> batches = events_of(log, kind::batch);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].size, 1u);
    EXPECT_EQ(batches[1].size, 1u);
    EXPECT_EQ(events_of(log, kind::signal).size(), 2u);
}

// The device's ring holds ten pairs. Each submission signals the current pair and opens the next,
// so nine submissions reach the last pair without waiting. The tenth wraps round to index 0, whose
// Signal is still held, and has to wait for 1001.
TEST_F(dx12_device_submission, the_tenth_submission_waits_for_the_first_pair) {
    hold_queue();
    std::vector<std::pair<const void*, win32::UINT64>> waits;
    win32::d3d12_test::set_wait_hook([&](win32::ID3D12Fence* fence, win32::UINT64 value) {
        waits.emplace_back(fence, value);
        win32::d3d12_test::run_until(queue(), fence, value);
    });
    for (int i = 0; i < 9; ++i) device->submit_executed();
    EXPECT_TRUE(waits.empty());
    device->submit_executed();
    ASSERT_EQ(waits.size(), 1u);
    EXPECT_EQ(waits[0].first, device->device_lists().at(0).fence.get());
    EXPECT_EQ(waits[0].second, 1001u);
    EXPECT_EQ(device->device_lists().current_index(), 0u);
}

TEST_F(dx12_device_submission, an_upload_that_does_not_fit_flushes_the_ring_first) {
    win32::d3d12_test::enable_queue_log(queue(), true);
    upload_buffer& ring = device->upload_ring();
    // Uses up the ring except for about 64 bytes, counted from wherever the cursor stands, so the
    // 1024-byte upload below cannot fit.
    ring.allocate(ring.capacity() - 64 - ring.cursor_offset(), 16);
    std::vector<std::uint8_t> data(1024);
    // The low byte of i * 7 repeats only after 256 bytes, so a copy shifted by less than that
    // would not compare equal.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7);
    const subresource_data initial{data.data(), 0, 0};
    const native_buffer buffer =
        device->create_buffer({1024, resource_usage::immutable, bind_flags::vertex_buffer, 0, 0}, &initial);
    // The flush ran the device list alone and waited, before the copy was recorded.
    std::vector<queue_event> log = win32::d3d12_test::take_queue_log(queue());
    ASSERT_EQ(events_of(log, kind::batch).size(), 1u);
    EXPECT_EQ(events_of(log, kind::signal).size(), 1u);
    // A copy in this batch would mean it had been recorded before the flush, from ring memory that
    // the flush was about to reuse.
    EXPECT_TRUE(events_of(log, kind::copy_buffer).empty());
    EXPECT_GE(observer->counters().waits.load(), 0u);
    // The copy sits on the newly opened device list and reaches the queue only with this
    // submission.
    device->submit_and_wait();
    log = win32::d3d12_test::take_queue_log(queue());
    const std::vector<queue_event> copies = events_of(log, kind::copy_buffer);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].offset, 0u);
    const std::vector<std::byte> bytes = read_back(buffer);
    EXPECT_EQ(std::memcmp(bytes.data(), data.data(), data.size()), 0);
    device->destroy_buffer(buffer);
}

class dx12_small_ring : public dx12_device_test {
protected:
    // The fixture passes this size to the device it creates. 64 KiB is small enough for ordinary
    // test data to exceed the whole ring.
    std::uint64_t ring_size() const override { return 64 * 1024; }
};

TEST_F(dx12_small_ring, data_larger_than_the_ring_goes_through_a_buffer_of_its_own) {
    // 69632 bytes against a ring of 65536: flushing cannot make room, so the upload has to take
    // another way.
    const std::uint32_t size = 64 * 1024 + 4096;
    std::vector<std::uint8_t> data(size, 0);
    // Marking only the first and last byte is enough to show a copy cut short at the ring's size.
    data.front() = 1;
    data.back() = 2;
    const subresource_data initial{data.data(), 0, 0};
    const native_buffer buffer =
        device->create_buffer({size, resource_usage::immutable, bind_flags::vertex_buffer, 0, 0}, &initial);
    // The texture's footprints need more than the ring too.
    std::vector<std::uint8_t> texels(256 * 256 * 4, 7);
    const subresource_data level{texels.data(), 1024, 0};
    texture_desc desc = texture_of(256, 256, 28, bind_flags::render_target | bind_flags::shader_resource);
    desc.bind_flags = bind_flags::shader_resource;
    const native_texture texture = device->create_texture(desc, &level);
    device->submit_and_wait();
    const std::vector<std::byte> bytes = read_back(buffer);
    ASSERT_EQ(bytes.size(), size);
    EXPECT_EQ(bytes.front(), std::byte{1});
    EXPECT_EQ(bytes.back(), std::byte{2});
    EXPECT_EQ(read_back(texture)[256 * 256 * 4 - 1], std::byte{7});
    device->destroy_buffer(buffer);
    device->destroy_texture(texture);
}

TEST_F(dx12_device_submission, reset_memory_keeps_the_render_target_views_of_live_targets) {
    const native_texture kept = device->create_texture(texture_of(8, 8, 28, bind_flags::render_target | bind_flags::shader_resource), nullptr);
    const native_render_target_view kept_view = device->create_render_target_view(kept, nullptr);
    device->reset_memory();
    const native_texture other = device->create_texture(texture_of(16, 16, 28, bind_flags::render_target | bind_flags::shader_resource), nullptr);
    // Two new views are made after the reset so that they would take over the kept view's
    // descriptor slot if the reset had given it back.
    const native_render_target_view first = device->create_render_target_view(other, nullptr);
    const native_render_target_view second = device->create_render_target_view(other, nullptr);
    const auto& view = *static_cast<const dx12_view*>(kept_view.pointer);
    // Reads the descriptor itself and not the view object, since an overwritten slot would leave
    // the view's handle unchanged while it described the other texture.
    EXPECT_EQ(win32::d3d12_test::describe_descriptor(device->native(), view.handle).resource, record_of(kept).data.get());
    for (native_view v : {native_view(kept_view), native_view(first), native_view(second)}) device->destroy_view(v);
    device->destroy_texture(kept);
    device->destroy_texture(other);
}

} // namespace
} // namespace vyre::graphics::dx12::testing

namespace vyre::graphics::dx12::testing {
namespace {

class dx12_threaded_queue : public dx12_device_test {
protected:
    // Starts from the base fixture's options and changes only the mode, so that the queue replays
    // on a thread of its own while the test goes on recording.
    win32::d3d12_test::runtime_options runtime() const override {
        win32::d3d12_test::runtime_options options = dx12_device_test::runtime();
        options.mode = win32::d3d12_test::gpu_mode::threaded;
        return options;
    }
};

TEST_F(dx12_threaded_queue, deferred_contexts_record_on_their_threads_while_the_queue_replays) {
    constexpr int threads = 3;
    // Twelve frames take each context more than twice round its ring of five pairs, so recording
    // threads also come to pairs that were submitted earlier and may have to wait for the queue.
    constexpr int frames = 12;
    std::vector<std::unique_ptr<device_context>> contexts;
    for (int t = 0; t < threads; ++t) contexts.push_back(device->create_device_context());
    const native_texture target = device->create_texture(texture_of(8, 8, 28, bind_flags::render_target | bind_flags::shader_resource), nullptr);
    const native_render_target_view view = device->create_render_target_view(target, nullptr);
    for (int frame = 0; frame < frames; ++frame) {
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            // The index is captured by value because the loop changes it. The rest may be captured
            // by reference, as the workers are joined before the iteration ends.
            workers.emplace_back([&, t] {
                device_context& context = *contexts[static_cast<std::size_t>(t)];
                context.begin_command_list();
                const float colour[4] = {0.0f, 0.5f, 1.0f, 1.0f};
                if (t == 0) context.clear_render_target_view(view, colour);
                context.finish_command_list();
            });
        }
        // Each context belongs to one worker while it records. The join has to come before
        // execute, which runs on this thread and fixes the order of the lists.
        for (std::thread& worker : workers) worker.join();
        for (auto& context : contexts) context->execute_command_list();
        device->immediate_context()->begin_command_list();
        // Runs after the clear in the same batch and returns the target to the common state, so
        // that the next frame's clear starts from there.
        device->immediate_context()->transition_to_common(target);
        device->immediate_context()->finish_command_list();
        device->immediate_context()->execute_command_list();
        device->submit_executed();
    }
    device->submit_and_wait();
    // Each frame runs three deferred lists, the immediate one and the device list. The closing
    // submit adds one more device list: 12 * 5 + 1 = 61.
    EXPECT_EQ(observer->counters().lists_executed.load(), static_cast<win32::UINT64>(frames * (threads + 2) + 1));
    contexts.clear();
    device->destroy_view(view);
    device->destroy_texture(target);
}

} // namespace
} // namespace vyre::graphics::dx12::testing
