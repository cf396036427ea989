/*
 * Exercises what happens when recorded command lists run: bytes copied, resource states tracked,
 * targets cleared and draws checked. The first tests record single commands on the plain fixture,
 * two of them with the queue in manual mode, where submitted work waits for run_all. The later
 * ones share draw_checks, whose SetUp makes the objects for one textured draw; draw_with binds
 * them, applies one change, draws, executes and returns the messages. Resource states outlive a
 * command list, so a test that moves a resource affects the draws after it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "tests/platform/d3d12/layer_fixture.h"

namespace win32::testing {
namespace {

using replay = layer_test;

TEST_F(replay, copies_move_bytes_when_the_timeline_reaches_them) {
    // In manual mode execute only queues the work. That opens a gap before run_all in which the
    // source can still be changed.
    d3d12_test::set_gpu_mode(queue.get(), d3d12_test::gpu_mode::manual);
    const com_ptr<ID3D12Resource> source = buffer(64, D3D12_HEAP_TYPE_UPLOAD);
    const com_ptr<ID3D12Resource> target = buffer(64);
    std::byte* mapped = nullptr;
    ASSERT_EQ(source->Map(0, nullptr, reinterpret_cast<void**>(&mapped)), S_OK);
    std::memset(mapped, 7, 64);
    const recorder commands = open_list();
    // Four bytes go from offset 0 to offset 8, so bytes 8 to 11 change. Bytes 7 and 12 are checked
    // below as the untouched neighbours on either side.
    commands->CopyBufferRegion(target.get(), 8, source.get(), 0, 4);
    execute(commands);
    // Written after the copy was queued, before it ran: the copy sees the new bytes.
    std::memset(mapped, 9, 64);
    // Still zero, because the queued copy has not run yet.
    EXPECT_EQ(d3d12_test::subresource_bytes(target.get(), 0)[8], std::byte{0});
    d3d12_test::run_all(queue.get());
    const std::vector<std::byte> bytes = d3d12_test::subresource_bytes(target.get(), 0);
    EXPECT_EQ(bytes[7], std::byte{0});
    EXPECT_EQ(bytes[8], std::byte{9});
    EXPECT_EQ(bytes[11], std::byte{9});
    EXPECT_EQ(bytes[12], std::byte{0});
    // Counts just the bytes moved by the copy command; the two 64-byte writes through the mapped
    // pointer do not add to it.
    EXPECT_EQ(observer->counters().copy_bytes.load(), 4u);
    source->Unmap(0, nullptr);
}

TEST_F(replay, barriers_must_start_from_the_tracked_state) {
    const com_ptr<ID3D12Resource> target = texture(8, 8);
    const recorder commands = open_list();
    // A fresh texture is in state 0, so the claimed before state 0x400 does not match what is
    // tracked.
    const D3D12_RESOURCE_BARRIER wrong = transition(target.get(), 0x400, 0x80);
    commands->ResourceBarrier(1, &wrong);
    execute(commands);
    EXPECT_TRUE(took("RESOURCE_BARRIER_BEFORE_AFTER_MISMATCH"));
    // The barrier's after state is tracked anyway.
    EXPECT_EQ(d3d12_test::resource_state(target.get()), 0x80u);
}

TEST_F(replay, buffers_and_promoted_textures_decay_at_the_end_of_a_batch) {
    const com_ptr<ID3D12Resource> source = buffer(4096, D3D12_HEAP_TYPE_UPLOAD);
    const com_ptr<ID3D12Resource> target_buffer = buffer(64);
    const com_ptr<ID3D12Resource> promoted = texture(4, 4);
    const com_ptr<ID3D12Resource> transitioned = texture(4, 4);
    // Offset 0, 4x4x1 texels and a row pitch of 256, the alignment D3D12 demands for rows in a
    // buffer. At four bytes a texel the last row ends at 3 * 256 + 16 = 784, well inside the
    // 4096-byte source.
    D3D12_PLACED_SUBRESOURCE_FOOTPRINT footprint{0, {28, 4, 4, 1, 256}};
    const recorder commands = open_list();
    // A buffer from COMMON to GENERIC_READ without a copy in between: promotion, not a mismatch.
    const D3D12_RESOURCE_BARRIER generic = transition(target_buffer.get(), 0xAC3, 0x400);
    commands->ResourceBarrier(1, &generic);
    // The braces start the location's union empty, and the member that belongs to the type is
    // filled in afterwards: type 0 reads SubresourceIndex, type 1 reads PlacedFootprint.
    D3D12_TEXTURE_COPY_LOCATION to{promoted.get(), 0, {}};
    to.SubresourceIndex = 0;
    D3D12_TEXTURE_COPY_LOCATION from{source.get(), 1, {}};
    from.PlacedFootprint = footprint;
    // No barrier comes before this copy, so the target texture is promoted from COMMON implicitly.
    // That is what sets it apart from the texture moved by an explicit barrier below.
    commands->CopyTextureRegion(&to, 0, 0, 0, &from, nullptr);
    const D3D12_RESOURCE_BARRIER explicit_barrier = transition(transitioned.get(), 0, 0x80);
    commands->ResourceBarrier(1, &explicit_barrier);
    d3d12_test::set_gpu_mode(queue.get(), d3d12_test::gpu_mode::manual);
    execute(commands);
    d3d12_test::run_all(queue.get());
    // The buffer falls back to COMMON although a barrier moved it, and so does the texture that
    // was only promoted. The texture with an explicit barrier keeps 0x80, so later lists must
    // start their barriers from there.
    EXPECT_EQ(d3d12_test::resource_state(target_buffer.get()), 0u);
    EXPECT_EQ(d3d12_test::resource_state(promoted.get()), 0u);
    EXPECT_EQ(d3d12_test::resource_state(transitioned.get()), 0x80u);
}

TEST_F(replay, a_render_target_clear_is_a_fill_read_back_as_the_colour) {
    // The last argument creates the texture in RENDER_TARGET, state 4, which a clear requires, so
    // no barrier is recorded.
    const com_ptr<ID3D12Resource> target = texture(4, 2, 28, 1, 1, D3D12_RESOURCE_FLAG_ALLOW_RENDER_TARGET, 4);
    const com_ptr<ID3D12DescriptorHeap> targets = heap(2, 1, false);
    device->CreateRenderTargetView(target.get(), nullptr, cpu_slot(targets.get(), 0));
    const recorder commands = open_list();
    const float colour[4] = {1.0f, 0.0f, 0.5f, 1.0f};
    commands->ClearRenderTargetView(cpu_slot(targets.get(), 0), colour, 0, nullptr);
    execute(commands);
    const std::vector<std::byte> bytes = d3d12_test::subresource_bytes(target.get(), 0);
    // 4 * 2 texels of four bytes each: the bytes come back without row padding. The check is fatal
    // because the loop reads four bytes per step and needs a whole number of texels.
    ASSERT_EQ(bytes.size(), 32u);
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        EXPECT_EQ(bytes[i], std::byte{255});
        EXPECT_EQ(bytes[i + 1], std::byte{0});
        // 0.5 * 255 is 127.5, which rounds up to 128.
        EXPECT_EQ(bytes[i + 2], std::byte{128});
        EXPECT_EQ(bytes[i + 3], std::byte{255});
    }
}

// Everything one textured draw needs, made once, recorded in the engine's order; each check
// changes one thing before the draw.
class draw_checks : public layer_test {
protected:
    // The base set-up has to run first, since the helpers and the view calls below use its device.
    void SetUp() override {
        layer_test::SetUp();
        root = engine_root_signature();
        pso = pipeline(root.get(), textured_program());
        // Eight slots, of which only slot 0 is written here. The tests rely on the rest: slot 1
        // stays unwritten for the uninitialized descriptor case, and slot 5 later receives the
        // view of a destroyed texture.
        views = heap(0, 8, true);
        samplers = heap(1, 8, true);
        targets = heap(2, 1, false);
        picture = texture(4, 4, 28, 1, 1, 0, D3D12_RESOURCE_STATE_PIXEL_SHADER_RESOURCE);
        target = texture(8, 8, 28, 1, 1, D3D12_RESOURCE_FLAG_ALLOW_RENDER_TARGET, 4);
        constants = buffer(512);
        // With the stride of 8 used in record, 64 bytes hold eight vertices. The 12-byte index
        // buffer holds six two-byte indices, exactly what the draw consumes.
        vertices = buffer(64);
        indices = buffer(12);
        device->CreateShaderResourceView(picture.get(), nullptr, cpu_slot(views.get(), 0));
        const D3D12_SAMPLER_DESC linear{0x14, 3, 3, 3, 0, 0, 1, {}, 0, 1000};
        device->CreateSampler(&linear, cpu_slot(samplers.get(), 0));
        // Sits in slot 4, away from the ordinary sampler in slot 0, so a test can select it by
        // moving the start of the sampler table.
        const D3D12_SAMPLER_DESC comparison{0x94, 3, 3, 3, 0, 0, 4, {}, 0, 1000};
        device->CreateSampler(&comparison, cpu_slot(samplers.get(), 4));
        device->CreateRenderTargetView(target.get(), nullptr, cpu_slot(targets.get(), 0));
    }

    // The test framework destroys the fixture object only after TearDown. Without these resets the
    // members would still hold references to device objects while the base shuts down.
    void TearDown() override {
        root.reset();
        pso.reset();
        views.reset();
        samplers.reset();
        targets.reset();
        picture.reset();
        target.reset();
        constants.reset();
        vertices.reset();
        indices.reset();
        layer_test::TearDown();
    }

    // Binds the complete state for the draw but does not draw, so a change made afterwards
    // replaces just the binding it touches.
    void record(ID3D12GraphicsCommandList* list) {
        // Bound before the descriptor tables are set, because a table's GPU handle must point into
        // a heap that is bound to the list.
        ID3D12DescriptorHeap* heaps[] = {samplers.get(), views.get()};
        list->SetDescriptorHeaps(2, heaps);
        list->SetPipelineState(pso.get());
        list->IASetPrimitiveTopology(4);
        const D3D12_CPU_DESCRIPTOR_HANDLE rtv = cpu_slot(targets.get(), 0);
        list->OMSetRenderTargets(1, &rtv, FALSE, nullptr);
        const D3D12_VERTEX_BUFFER_VIEW vertex_view{vertices->GetGPUVirtualAddress(), 64, 8};
        list->IASetVertexBuffers(0, 1, &vertex_view);
        const D3D12_INDEX_BUFFER_VIEW index_view{indices->GetGPUVirtualAddress(), 12, 57};
        list->IASetIndexBuffer(&index_view);
        // Has to come before the root arguments: binding a different root signature later drops
        // them, as another_root_signature_drops_the_arguments shows. Parameter 0 takes the
        // constants for b0, 2 the table holding t0 and 3 the table holding s0.
        list->SetGraphicsRootSignature(root.get());
        list->SetGraphicsRootDescriptorTable(3, gpu_slot(samplers.get(), 0));
        list->SetGraphicsRootConstantBufferView(0, constants->GetGPUVirtualAddress());
        list->SetGraphicsRootDescriptorTable(2, gpu_slot(views.get(), 0));
    }

    // Records the draw after `change`, executes it and hands back the messages.
    std::vector<std::string> draw_with(const std::function<void(ID3D12GraphicsCommandList*)>& change) {
        // A new list for each call, so bindings from an earlier change are gone. Resource states
        // are not reset with it.
        const recorder commands = open_list();
        record(commands.list.get());
        change(commands.list.get());
        commands->DrawIndexedInstanced(6, 1, 0, 0, 0);
        execute(commands);
        // Taking the messages also clears them, so a following call in the same test does not
        // report them again.
        return take_messages();
    }

    com_ptr<ID3D12RootSignature> root;
    com_ptr<ID3D12PipelineState> pso;
    com_ptr<ID3D12DescriptorHeap> views, samplers, targets;
    com_ptr<ID3D12Resource> picture, target, constants, vertices, indices;
};

using strings = std::vector<std::string>;

TEST_F(draw_checks, the_scene_draws_without_a_message) {
    EXPECT_EQ(draw_with([](auto*) {}), strings{});
    // One indexed draw raises both counters.
    EXPECT_EQ(observer->counters().draws.load(), 1u);
    EXPECT_EQ(observer->counters().indexed_draws.load(), 1u);
}

TEST_F(draw_checks, setting_the_same_root_signature_keeps_the_arguments) {
    EXPECT_EQ(draw_with([&](auto* l) { l->SetGraphicsRootSignature(root.get()); }), strings{});
}

// The pipeline is switched along with the root signature, otherwise the mismatch between the two
// would be reported instead. Constants, views and samplers are all unset afterwards, yet one
// message is expected for the draw.
TEST_F(draw_checks, another_root_signature_drops_the_arguments) {
    const com_ptr<ID3D12RootSignature> other = engine_root_signature();
    const com_ptr<ID3D12PipelineState> other_pso = pipeline(other.get(), textured_program());
    EXPECT_EQ(draw_with([&](auto* l) {
                  l->SetPipelineState(other_pso.get());
                  l->SetGraphicsRootSignature(other.get());
              }),
              strings{"DRAW_ROOT_PARAMETER_NOT_SET"});
}

// Both root signatures come from the same helper call, but they are separate objects and count as
// different. The original one stays bound with its arguments, so the mismatch is the only finding.
TEST_F(draw_checks, a_pipeline_of_another_root_signature) {
    const com_ptr<ID3D12RootSignature> other = engine_root_signature();
    const com_ptr<ID3D12PipelineState> other_pso = pipeline(other.get(), textured_program());
    EXPECT_EQ(draw_with([&](auto* l) { l->SetPipelineState(other_pso.get()); }), strings{"DRAW_ROOT_SIGNATURE_MISMATCH"});
}

TEST_F(draw_checks, basic_level_findings) {
    // Made from the fixture's own root signature, so the depth format is the difference that
    // matters.
    const com_ptr<ID3D12PipelineState> with_depth = pipeline(root.get(), textured_program(), 1, 55);
    const com_ptr<ID3D12Resource> small = buffer(8);
    const struct {
        const char* what;
        std::function<void(ID3D12GraphicsCommandList*)> change;
        const char* id;
    } cases[] = {
        {"indices past the view", [&](auto* l) {
             // Ten bytes hold five two-byte indices while the draw asks for six.
             const D3D12_INDEX_BUFFER_VIEW view{indices->GetGPUVirtualAddress(), 10, 57};
             l->IASetIndexBuffer(&view);
         }, "DRAW_INDEX_OUT_OF_RANGE"},
        {"no index buffer", [](auto* l) { l->IASetIndexBuffer(nullptr); }, "DRAW_INDEX_BUFFER_NOT_SET"},
        {"no vertex buffer", [](auto* l) {
             const D3D12_VERTEX_BUFFER_VIEW none{0, 0, 0};
             l->IASetVertexBuffers(0, 1, &none);
         }, "DRAW_VERTEX_BUFFER_NOT_SET"},
        {"a vertex view past its buffer", [&](auto* l) {
             // The view claims 64 bytes of a buffer created with 8.
             const D3D12_VERTEX_BUFFER_VIEW view{small->GetGPUVirtualAddress(), 64, 8};
             l->IASetVertexBuffers(0, 1, &view);
         }, "SET_VERTEX_BUFFERS_INVALID"},
        {"a pipeline expecting a depth buffer", [&](auto* l) { l->SetPipelineState(with_depth.get()); },
         "DRAW_DEPTH_STENCIL_FORMAT_MISMATCH"},
        {"a strip into a list pipeline", [](auto* l) { l->IASetPrimitiveTopology(2); }, "DRAW_TOPOLOGY_MISMATCH"},
        {"the render target moved out of RENDER_TARGET", [&](auto* l) {
             const D3D12_RESOURCE_BARRIER barrier = transition(target.get(), 4, 0x80);
             l->ResourceBarrier(1, &barrier);
         }, "DRAW_RENDER_TARGET_STATE"},
    };
    for (const auto& c : cases) {
        const strings ids = draw_with(c.change);
        // Looks for the expected id among the messages instead of comparing the whole list, so a
        // change may cause further messages here.
        EXPECT_NE(std::find(ids.begin(), ids.end(), c.id), ids.end()) << c.what;
        const recorder reset = open_list();
        // Puts the target back into RENDER_TARGET for the next case, starting from whatever state
        // is tracked. After the barrier case that is 0x80, giving 0x80 to 4. In the other cases
        // the state is already 4 and the barrier is left out, since its before and after states
        // would be equal.
        const D3D12_RESOURCE_BARRIER back = transition(target.get(), d3d12_test::resource_state(target.get()), 4);
        if (back.Transition.StateBefore != 4) {
            reset->ResourceBarrier(1, &back);
        }
        execute(reset);
    }
}

TEST_F(draw_checks, full_level_checks_constant_windows_descriptors_and_sampler_kinds) {
    // Starts at an aligned address, so neither the null nor the alignment check applies and the
    // length of 16 bytes is what gets reported.
    const com_ptr<ID3D12Resource> short_constants = buffer(16);
    com_ptr<ID3D12Resource> doomed = texture(4, 4, 28, 1, 1, 0, 0x80);
    // The view is written while the texture is alive, and the texture is released right after.
    // Slot 5 then holds a written descriptor whose resource is gone, unlike slot 1, which was
    // never written.
    device->CreateShaderResourceView(doomed.get(), nullptr, cpu_slot(views.get(), 5));
    doomed.reset();
    const struct {
        const char* what;
        std::function<void(ID3D12GraphicsCommandList*)> change;
        const char* id;
    } cases[] = {
        {"b0 at address 0", [](auto* l) { l->SetGraphicsRootConstantBufferView(0, 0); }, "DRAW_ROOT_CBV_INVALID"},
        {"b0 misaligned", [&](auto* l) { l->SetGraphicsRootConstantBufferView(0, constants->GetGPUVirtualAddress() + 16); },
         "DRAW_ROOT_CBV_MISALIGNED"},
        {"b0 shorter than the shader reads", [&](auto* l) { l->SetGraphicsRootConstantBufferView(0, short_constants->GetGPUVirtualAddress()); },
         "DRAW_ROOT_CBV_OUT_OF_BOUNDS"},
        {"t0 never written", [&](auto* l) { l->SetGraphicsRootDescriptorTable(2, gpu_slot(views.get(), 1)); },
         "DRAW_DESCRIPTOR_UNINITIALIZED"},
        {"t0 of a destroyed texture", [&](auto* l) { l->SetGraphicsRootDescriptorTable(2, gpu_slot(views.get(), 5)); },
         "DRAW_DESCRIPTOR_RESOURCE_DESTROYED"},
        {"s0 a comparison sampler", [&](auto* l) { l->SetGraphicsRootDescriptorTable(3, gpu_slot(samplers.get(), 4)); },
         "DRAW_SAMPLER_MISMATCH"},
    };
    // These changes only alter bindings, not resource states, so nothing has to be restored
    // between cases. The comparison is exact: one message and no other.
    for (const auto& c : cases) {
        const strings ids = draw_with(c.change);
        EXPECT_EQ(ids, strings{c.id}) << c.what;
    }
    // None of them at the basic level.
    observer->set_validation_level(d3d12_test::validation_level::basic);
    // Replays the same faulty bindings, including the destroyed texture's descriptor, and expects
    // silence.
    for (const auto& c : cases) EXPECT_EQ(draw_with(c.change), strings{}) << c.what;
}

TEST_F(draw_checks, a_sampled_texture_in_common_is_promoted_and_in_copy_dest_is_reported) {
    const recorder to_common = open_list();
    // The picture was created in the state numbered 0x80; a separate batch takes it to COMMON
    // before the draws.
    const D3D12_RESOURCE_BARRIER common = transition(picture.get(), 0x80, 0);
    to_common->ResourceBarrier(1, &common);
    execute(to_common);
    EXPECT_EQ(draw_with([](auto*) {}), strings{});
    EXPECT_EQ(d3d12_test::resource_state(picture.get()), 0u);  // decayed after the batch
    // The barrier starts from 0, which is right only because the promotion from the previous draw
    // has decayed. Had it not, a state mismatch would be reported too and the exact comparison
    // would fail.
    EXPECT_EQ(draw_with([&](auto* l) {
                  const D3D12_RESOURCE_BARRIER copy = transition(picture.get(), 0, 0x400);
                  l->ResourceBarrier(1, &copy);
              }),
              strings{"DRAW_SHADER_RESOURCE_STATE"});
}

TEST_F(draw_checks, validation_off_counts_and_checks_nothing) {
    observer->set_validation_level(d3d12_test::validation_level::off);
    // Both changes cause messages when checks are on: DRAW_ROOT_CBV_INVALID for address 0 and
    // DRAW_INDEX_BUFFER_NOT_SET for the missing index buffer.
    EXPECT_EQ(draw_with([](auto* l) { l->SetGraphicsRootConstantBufferView(0, 0); l->IASetIndexBuffer(nullptr); }), strings{});
    // Counting does not depend on the validation level.
    EXPECT_EQ(observer->counters().draws.load(), 1u);
}

} // namespace
} // namespace win32::testing
