/*
 * Checks how deferred contexts record command lists and how the immediate context replays them.
 * Each recorded draw carries its number both as its vertex count and as its constant window, so
 * the draw records taken from the immediate context show which draws ran, in what order and with
 * which state. The path is the same throughout: record on a deferred context, finish it into a
 * list, execute the list, then take the records, counters or messages. The fixture's shader and
 * buffer belong to the current device and have to be made anew when that is replaced.
 */
#include <gtest/gtest.h>

#include "tests/platform/d3d11/layer_fixture.h"

namespace win32 {
namespace {

using testing::d3d11_layer_test;

// Reads register b0, the slot whose window the tests move between draws.
constexpr const char* vertex_text = R"text(
cbuffer Object : register(b0) { float4x4 World; };
float4 VS(uint id : SV_VertexID) : SV_Position { return mul(World, float4(id, 0, 0, 1)); }
)text";

class command_lists : public d3d11_layer_test {
protected:
    // The base class goes first, because the shader, the buffer and the switch for draw records
    // all need its device and immediate context.
    void SetUp() override {
        d3d11_layer_test::SetUp();
        m_vertex = vertex_shader(vertex_text, "VS");
        m_constants = buffer(65536, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER);
        d3d11_test::enable_draw_records(m_immediate.get(), true);
    }
    // The members are let go before the base class tears down, so the fixture holds no device
    // children of its own by then.
    void TearDown() override {
        m_vertex.reset();
        m_constants.reset();
        d3d11_layer_test::TearDown();
    }

    // `draws` draws whose vertex counts number them, each with its own 256-byte window.
    void record(ID3D11DeviceContext1* context, UINT first_number, UINT draws) {
        context->VSSetShader(m_vertex.get(), nullptr, 0);
        ID3D11Buffer* list[] = {m_constants.get()};
        for (UINT i = 0; i < draws; ++i) {
            // Windows are given in 16-byte constants, so 16 of them make 256 bytes. Draw 10 starts
            // at constant 160, which is byte 2560. The buffer's 65536 bytes hold 256 such windows,
            // so numbers up to 255 stay inside it.
            const UINT first = 16 * (first_number + i);
            const UINT count = 16;
            context->VSSetConstantBuffers1(0, 1, list, &first, &count);
            context->Draw(first_number + i, 0);
        }
    }
    com_ptr<ID3D11CommandList> finish(ID3D11DeviceContext1* context) {
        com_ptr<ID3D11CommandList> list;
        // FALSE means the context does not get its state back: after this call it records from
        // defaults again.
        EXPECT_EQ(context->FinishCommandList(FALSE, list.receive()), S_OK);
        return list;
    }
    std::vector<UINT> executed_numbers() {
        std::vector<UINT> numbers;
        // Taking the records also empties them, so a later call returns just the draws made since.
        for (const auto& r : d3d11_test::take_draw_records(m_immediate.get())) numbers.push_back(r.count);
        return numbers;
    }

    com_ptr<ID3D11VertexShader> m_vertex;
    com_ptr<ID3D11Buffer> m_constants;
};

TEST_F(command_lists, lists_replay_in_the_order_they_are_executed_from_default_state) {
    const auto a = deferred_context();
    const auto b = deferred_context();
    record(a.get(), 1, 3);
    record(b.get(), 10, 2);
    const auto list_a = finish(a.get());
    const auto list_b = finish(b.get());
    // Executed in the opposite order to the recording, so a replay in recording order would fail.
    m_immediate->ExecuteCommandList(list_b.get(), FALSE);
    m_immediate->ExecuteCommandList(list_a.get(), FALSE);
    const auto records = d3d11_test::take_draw_records(m_immediate.get());
    ASSERT_EQ(records.size(), 5u);
    const UINT numbers[] = {10, 11, 1, 2, 3};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(records[i].count, numbers[i]);
        EXPECT_EQ(records[i].vertex_constants[0].first, 16 * numbers[i]);
        EXPECT_EQ(records[i].vertex_shader, m_vertex.get());
    }
    // Recording is counted on the context that recorded and execution on the immediate one: 3 + 2
    // draws executed here, none recorded here, 3 recorded by a.
    const auto counted = d3d11_test::counters(m_immediate.get());
    EXPECT_EQ(counted.draws_executed, 5u);
    EXPECT_EQ(counted.lists_executed, 2u);
    EXPECT_EQ(counted.draws_recorded, 0u);
    EXPECT_EQ(d3d11_test::counters(a.get()).draws_recorded, 3u);

    // The immediate state is back at its defaults after a list.
    m_immediate->Draw(3, 0);
    const auto after = d3d11_test::take_draw_records(m_immediate.get());
    ASSERT_EQ(after.size(), 1u);
    // The draw is still recorded although it has no shader; the problem is reported as a message.
    EXPECT_EQ(after[0].vertex_shader, nullptr);
    EXPECT_EQ(take_messages(), std::vector<std::string>{"DEVICE_DRAW_VERTEX_SHADER_NOT_SET"});

    // A list may run again; the deferred context starts over from defaults.
    m_immediate->ExecuteCommandList(list_a.get(), FALSE);
    EXPECT_EQ(executed_numbers(), (std::vector<UINT>{1, 2, 3}));
    // record had bound a shader on this context, but finishing the list dropped it, so this draw
    // runs without one.
    a->Draw(7, 0);
    m_immediate->ExecuteCommandList(finish(a.get()).get(), FALSE);
    EXPECT_EQ(take_messages(), std::vector<std::string>{"DEVICE_DRAW_VERTEX_SHADER_NOT_SET"});
}

TEST_F(command_lists, lists_belong_to_deferred_contexts_and_run_on_the_immediate_one) {
    com_ptr<ID3D11CommandList> list;
    EXPECT_EQ(m_immediate->FinishCommandList(FALSE, list.receive()), DXGI_ERROR_INVALID_CALL);
    const auto deferred = deferred_context();
    // Recording a draw without a shader is silent. The message list below has no entry for it,
    // since the complaint comes when such a list executes.
    deferred->Draw(3, 0);
    list = finish(deferred.get());
    deferred->ExecuteCommandList(list.get(), FALSE);
    m_immediate->ExecuteCommandList(nullptr, FALSE);
    EXPECT_EQ(take_messages(), (std::vector<std::string>{"DEVICE_EXECUTECOMMANDLIST_NESTED_NOT_SUPPORTED",
                                                         "DEVICE_EXECUTECOMMANDLIST_INVALID"}));
    // The list holds one draw, so a count of 0 shows that neither refused call ran anything.
    EXPECT_EQ(d3d11_test::counters(m_immediate.get()).draws_executed, 0u);
}

TEST_F(command_lists, a_list_keeps_what_it_names_until_it_is_released) {
    // The fixture's own objects are alive already, so the test compares against this number and
    // not against zero.
    const int before = m_observer->live_objects();
    com_ptr<ID3D11CommandList> list;
    {
        const auto deferred = deferred_context();
        const auto constants = buffer(256, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER);
        ID3D11Buffer* buffers[] = {constants.get()};
        deferred->PSSetConstantBuffers(0, 1, buffers);
        // The same bind twice: however many times the list names the buffer, releasing the list
        // has to give back every reference.
        deferred->PSSetConstantBuffers(0, 1, buffers);
        list = finish(deferred.get());
    }
    // The list and the buffer; the context is gone.
    EXPECT_EQ(m_observer->live_objects(), before + 2);
    // The list was the buffer's last holder, so both objects go together.
    list.reset();
    EXPECT_EQ(m_observer->live_objects(), before);
}

TEST_F(command_lists, recording_the_same_frame_again_stops_taking_memory) {
    const auto deferred = deferred_context();
    std::size_t warmed_up = 0;
    for (int frame = 0; frame < 100; ++frame) {
        record(deferred.get(), 0, 200);
        const auto list = finish(deferred.get());
        m_immediate->ExecuteCommandList(list.get(), FALSE);
        // Read after the second frame, when the first frame's list has already been released and
        // its memory could be used again. The 98 frames that follow must not raise the number.
        if (frame == 1) warmed_up = d3d11_test::arena_chunks(deferred.get());
    }
    EXPECT_GT(warmed_up, 0u);
    EXPECT_EQ(d3d11_test::arena_chunks(deferred.get()), warmed_up);
    EXPECT_EQ(d3d11_test::counters(m_immediate.get()).draws_executed, 100u * 200u);
    d3d11_test::take_draw_records(m_immediate.get());
}

// Emulated command lists keep a constant buffer's old window when the same buffer is bound
// again; a null bind of the first and last slot first makes the new window count.
TEST_F(command_lists, emulated_lists_keep_the_old_window_unless_the_slot_was_nulled) {
    // Each row gives the runtime's answer on driver command lists, whether the slot is nulled
    // before a bind, and the first constant each of three draws should see.
    const struct {
        BOOL driver_command_lists;
        bool null_binds;
        std::vector<UINT> windows;
    } cases[] = {
        {TRUE, false, {0, 16, 32}},
        {FALSE, false, {0, 0, 0}},
        {FALSE, true, {0, 16, 32}},
    };
    for (const auto& c : cases) {
        d3d11_test::runtime_options runtime;
        runtime.driver_command_lists = c.driver_command_lists;
        // These come from the old device, so they are released before recreate replaces it and are
        // then made again from the new one.
        m_vertex.reset();
        m_constants.reset();
        recreate(runtime);
        m_vertex = vertex_shader(vertex_text, "VS");
        m_constants = buffer(65536, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER);
        // The switch set in SetUp was on the previous immediate context.
        d3d11_test::enable_draw_records(m_immediate.get(), true);
        const auto deferred = deferred_context();
        deferred->VSSetShader(m_vertex.get(), nullptr, 0);
        ID3D11Buffer* list[] = {m_constants.get()};
        ID3D11Buffer* none[] = {nullptr};
        for (UINT i = 0; i < 3; ++i) {
            const UINT first = 16 * i;
            const UINT count = 16;
            // The test uses one slot, which is first and last at once, so a single null bind is
            // enough. Without it the emulated second bind, at 16, names the buffer already in the
            // slot and the draw still sees window 0.
            if (c.null_binds) deferred->VSSetConstantBuffers(0, 1, none);
            deferred->VSSetConstantBuffers1(0, 1, list, &first, &count);
            deferred->Draw(3, 0);
        }
        m_immediate->ExecuteCommandList(finish(deferred.get()).get(), FALSE);
        std::vector<UINT> windows;
        for (const auto& r : d3d11_test::take_draw_records(m_immediate.get())) {
            windows.push_back(r.vertex_constants[0].first);
        }
        EXPECT_EQ(windows, c.windows) << c.driver_command_lists << c.null_binds;
    }
}

} // namespace
} // namespace win32
