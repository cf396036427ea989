/*
 * Drives the path from shader inputs to root arguments on a real device and checks what reaches
 * the command list, the descriptor heaps and the native pipeline objects. The fixture makes one
 * textured quad and the helpers around it: inputs() gathers buffers and a texture, bind() writes
 * them into an entry of a binding table, end_parameter_binding closes the table, and begin() and
 * end() open and submit the immediate list around the draws. A test that draws keeps that order,
 * since a table is closed before bind_program_parameters reads it. Results are judged by counters,
 * call and queue logs, and the table entries behind the opaque handles.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/graphics/constant_buffer.h"
#include "engine/graphics/device_context.h"
#include "engine/graphics/dx12/dx12_device_context.h"
#include "engine/graphics/dx12/dx12_error.h"
#include "engine/graphics/dx12/dx12_parameter_binding.h"
#include "engine/graphics/dx12/dx12_pipeline.h"
#include "engine/graphics/dx12/dx12_shader_compiler.h"
#include "engine/graphics/input_layout_desc.h"
#include "engine/graphics/resource_factory.h"
#include "engine/graphics/sampler.h"
#include "engine/graphics/shader_input_source_collection.h"
#include "tests/engine/graphics/dx12/support/dx12_device_fixture.h"

namespace vyre::graphics::dx12::testing {
namespace {

// Places the unit quad at rect.xy with size rect.zw, then shifts it by offset.xy. It reads b0 and
// b2 but not b1, so a draw with it needs two constant buffers at registers that do not adjoin.
const char* const geometry_vs = R"text(
cbuffer Geometry : register(b0) { float4 rect; float4 tint; };
cbuffer Frame : register(b2) { float4 offset; };
struct output { float4 position : SV_Position; float2 uv : TEXCOORD0; };
output VS(float2 position : POSITION)
{
    output o;
    o.position = float4(rect.xy + position * rect.zw + offset.xy, 0.0, 1.0);
    o.uv = position;
    return o;
}
)text";

// Reads tint from the same b0 that the vertex shader takes rect from, so that one buffer has to be
// visible to both stages.
const char* const geometry_ps = R"text(
cbuffer Geometry : register(b0) { float4 rect; float4 tint; };
Texture2D Picture : register(t0);
SamplerState Linear : register(s0);
float4 PS(float4 position : SV_Position, float2 uv : TEXCOORD0) : SV_Target0
{
    return Picture.Sample(Linear, uv) * tint;
}
)text";

// Uses t1 and s1 and leaves t0 and s0 undeclared, which makes the place of a descriptor within its
// table matter. SampleCmpLevelZero takes a comparison sampler, so the default sampler is not what
// it is paired with.
const char* const second_slot_ps = R"text(
Texture2D Shadow : register(t1);
SamplerComparisonState Compare : register(s1);
float4 PS(float4 position : SV_Position, float2 uv : TEXCOORD0) : SV_Target0
{
    return Shadow.SampleCmpLevelZero(Compare, uv, 0.5).xxxx;
}
)text";

// Runs without a pixel shader. The vectors are rows, so world applies first and light second;
// light comes from b1, the register the textured shaders do not use.
const char* const depth_vs = R"text(
cbuffer Object : register(b0) { float4x4 world; };
cbuffer Light : register(b1) { float4x4 light; };
float4 VS(float2 position : POSITION) : SV_Position
{
    return mul(mul(float4(position, 0.0, 1.0), world), light);
}
)text";

// A window of a buffer of the test's own.
class window final : public constant_buffer {
public:
    // Keeps the handle without owning it: the fixture destroys the buffer in TearDown, and a
    // window must not be used after that.
    window(native_buffer buffer, std::uint32_t offset) : m_buffer(buffer), m_offset(offset) {}
    native_buffer native() const override { return m_buffer; }
    // Fixed at 256 bytes, which is also the alignment D3D12 demands of a constant buffer address,
    // so windows at multiples of 256 neither overlap nor break that rule.
    std::uint32_t size() const override { return 256; }
    std::uint32_t offset() const override { return m_offset; }

private:
    native_buffer m_buffer;
    std::uint32_t m_offset;
};


// Owns the resources the tests share. Programs and tables made through its helpers are noted in
// vectors and destroyed in TearDown; shaders, views, textures and samplers that a test makes for
// itself are the test's to destroy.
class dx12_binding : public dx12_device_test {
protected:
    void SetUp() override {
        dx12_device_test::SetUp();
        // 4 x 4 texels of 4 bytes are 64 bytes, hence the row pitch of 16 and the slice pitch of
        // 64 below.
        const std::vector<std::uint8_t> texels(4 * 4 * 4, 128);
        const subresource_data data{texels.data(), 16, 64};
        picture = device->create_texture(texture_of(4, 4, 28, bind_flags::shader_resource), &data);
        picture_view = device->create_shader_resource_view(picture, nullptr);
        // Has the same size, format and texels as `picture`, so only the identity of the view can
        // tell the two apart in a binding.
        other = device->create_texture(texture_of(4, 4, 28, bind_flags::shader_resource), &data);
        other_view = device->create_shader_resource_view(other, nullptr);
        target = device->create_texture(texture_of(16, 16, 28, bind_flags::render_target), nullptr);
        target_view = device->create_render_target_view(target, nullptr);
        depth = device->create_texture(texture_of(16, 16, 55, bind_flags::depth_stencil), nullptr);
        depth_view = device->create_depth_stencil_view(depth, nullptr);
        constants = device->create_buffer({2048, resource_usage::dynamic, bind_flags::constant_buffer, 0, 0}, nullptr);
        // Window i starts at 256 * i; the last one, window 7, covers bytes 1792 to 2047 and so
        // ends exactly with the 2048-byte buffer.
        for (std::uint32_t i = 0; i < 8; ++i) windows.push_back(std::make_unique<window>(constants, 256 * i));
        // The corners of the unit square. The indices 0, 1, 2 and 0, 2, 3 split it into two
        // triangles, which is why the draws ask for 6 indices.
        const float corners[] = {0, 0, 1, 0, 1, 1, 0, 1};
        const std::uint16_t order[] = {0, 1, 2, 0, 2, 3};
        const subresource_data vertex_data{corners, 0, 0};
        const subresource_data index_data{order, 0, 0};
        vertices = device->create_buffer({sizeof corners, resource_usage::immutable, bind_flags::vertex_buffer, 0, 0}, &vertex_data);
        indices = device->create_buffer({sizeof order, resource_usage::immutable, bind_flags::index_buffer, 0, 0}, &index_data);
        input_element_desc position;
        position.semantic_name = "POSITION";
        position.format = 16;
        layout.elements = {position};
        layout.stream_count = 1;
        // Two floats per corner make 8 bytes; the stride given to set_vertex_buffer has to agree
        // with it.
        layout.strides[0] = 8;
        vertex = device->create_vertex_shader(geometry_vs, "VS", "geometry", {});
        pixel = device->create_pixel_shader(geometry_ps, "PS", "geometry", {});
        // Has to follow the layout and both shaders, as make_program reads `layout` from the
        // fixture. make_table also needs this program to exist.
        program = make_program(vertex, pixel, true, false);
        // Gets the work of the creations above done before a test body starts, so that it does not
        // mix with what the test records and logs.
        device->submit_and_wait();
    }

    // Goes from users to used: tables before the programs they were made against, programs before
    // their shaders, views before their textures. The base comes last because the calls here still
    // need the device.
    void TearDown() override {
        for (auto table : tables) device->destroy_parameter_binding_table(table);
        for (auto made : programs) device->destroy_shading_program(made);
        for (auto shader : {native_shader(vertex), native_shader(pixel)}) device->destroy_shader(shader);
        for (native_view view : {native_view(picture_view), native_view(other_view), native_view(target_view), native_view(depth_view)}) {
            device->destroy_view(view);
        }
        for (native_texture texture : {picture, other, target, depth}) device->destroy_texture(texture);
        for (native_buffer buffer : {constants, vertices, indices}) device->destroy_buffer(buffer);
        dx12_device_test::TearDown();
    }

    // Creates a program with the fixture's `layout` and notes it for TearDown, so callers must not
    // destroy it. A depth-only program passes an empty pixel shader handle with `colour` false and
    // `with_depth` true.
    native_shading_program make_program(native_vertex_shader vs, native_pixel_shader ps, bool colour, bool with_depth,
                                        bool blend = false) {
        // No inputs are fixed at creation; they arrive later, entry by entry, through bind().
        const std::unique_ptr<shader_input_source_collection> none = shader_input_source_collection_builder().build();
        programs.push_back(device->create_shading_program(vs, ps, *none, layout, colour, with_depth, blend));
        return programs.back();
    }

    // Makes a table for up to `entries` bindings, with valid indices from 0 to entries - 1. It is
    // created against `program` even where a test then binds with another program, as the depth
    // and shadow tests do.
    native_parameter_binding_table make_table(std::uint32_t entries) {
        tables.push_back(device->create_parameter_binding_table(entries, 0, program));
        return tables.back();
    }

    // Builds one entry's worth of inputs. A null buffer or an empty view leaves its register out
    // instead of adding an empty one, and a null `paired` means the factory's default sampler. The
    // buffers go in as raw pointers, so callers keep the windows, and a sampler of their own,
    // alive while they use the collection.
    std::unique_ptr<shader_input_source_collection> inputs(const constant_buffer* b0, const constant_buffer* b2,
                                                           native_shader_resource_view view,
                                                           const sampler* paired = nullptr, std::int32_t slot = 0) {
        shader_input_source_collection_builder builder;
        if (b0 != nullptr) builder.add_constant_buffer(0, b0);
        if (b2 != nullptr) builder.add_constant_buffer(2, b2);
        if (view) builder.add_texture(slot, view, paired != nullptr ? paired : device->resource_factory()->default_sampler().get());
        return builder.build();
    }

    // Writes one collection into entry `entry` of the table. bind_parameters takes a list of
    // collections, so the single one is wrapped in an array that lives just for the call.
    void bind(native_parameter_binding_table table, const shader_input_source_collection& collection,
              native_shading_program with, int entry) {
        const shader_input_source_collection* list[] = {&collection};
        device->bind_parameters(table, list, with, entry);
    }

    device_context& context() { return *device->immediate_context(); }
    // The cast relies on the immediate context being the DX12 one. The tests need the native list
    // because the call log is kept per list.
    win32::ID3D12GraphicsCommandList* list() { return static_cast<dx12_device_context&>(context()).command_list(); }

    // Begins the immediate list with the target, viewport, buffers and `with`'s pipeline.
    void begin(native_shading_program with, bool with_depth = false) {
        context().begin_command_list();
        // Barriers are recorded commands, so they can only come once the list is open.
        context().transition_for_binding(target, bind_flags::render_target);
        if (with_depth) context().transition_for_binding(depth, bind_flags::depth_stencil);
        context().state.use_one_render_target();
        context().state.render_targets[0] = target_view;
        // Written in both cases, so a depth view left by earlier work does not stay in the state
        // when the program has no depth.
        context().state.depth_stencil_view = with_depth ? depth_view : native_depth_stencil_view{};
        context().state.primitive_topology = 4;
        context().state.program = with;
        context().state.set_vertex_buffer(vertices, 8, 0);
        context().state.index_buffer = indices;
        // Comes after the last state field is set, and before any bind_program_parameters of the
        // tests, so the draw sees the whole set.
        context().apply_pipeline_state();
    }

    // Puts the target back into the common state while the list can still record, then submits and
    // waits. After it returns, the logs and counters can be read, and resources can be destroyed
    // without the GPU still using them.
    void end() {
        context().transition_to_common(target);
        context().finish_command_list();
        context().execute_command_list();
        device->submit_and_wait();
    }

    native_texture picture, other, target, depth;
    native_shader_resource_view picture_view, other_view;
    native_render_target_view target_view;
    native_depth_stencil_view depth_view;
    native_buffer constants, vertices, indices;
    // Held by pointer so that each window keeps its address while the vector grows; the
    // collections store those addresses.
    std::vector<std::unique_ptr<window>> windows;
    input_layout_desc layout;
    native_vertex_shader vertex;
    native_pixel_shader pixel;
    native_shading_program program;
    std::vector<native_shading_program> programs;
    std::vector<native_parameter_binding_table> tables;
};

// The plain path from end to end with a single entry: b0 from window 0, b2 from window 1, one
// texture with the default sampler.
TEST_F(dx12_binding, a_textured_draw_passes_full_validation) {
    const native_parameter_binding_table table = make_table(1);
    const auto collection = inputs(windows[0].get(), windows[1].get(), picture_view);
    bind(table, *collection, program, 0);
    device->end_parameter_binding(table);
    begin(program);
    context().bind_program_parameters(table, 0);
    context().draw_indexed(6, 0, 0);
    end();
    EXPECT_EQ(observer->counters().draws.load(), 1u);
}

// The four entries differ in b0 alone; b2 stays at window 7 and the texture is the same. The first
// entry has to set up everything, and each one that directly follows it should send just what may
// change per entry.
TEST_F(dx12_binding, a_contiguous_run_sets_root_0_and_the_table_only) {
    observer->enable_call_log(true);
    const native_parameter_binding_table table = make_table(4);
    std::vector<std::unique_ptr<shader_input_source_collection>> collections;
    for (int i = 0; i < 4; ++i) collections.push_back(inputs(windows[i].get(), windows[7].get(), picture_view));
    for (int i = 0; i < 4; ++i) bind(table, *collections[i], program, i);
    device->end_parameter_binding(table);
    begin(program);
    // Throws away what begin() recorded, so that the comparison below sees the calls of
    // bind_program_parameters and nothing else.
    win32::d3d12_test::take_call_log(list());
    context().bind_program_parameters(table, 0);
    // The root signature leads because setting a new one makes earlier root arguments invalid.
    // Then all five roots follow, root 4 included, although these inputs give no buffer for b1.
    EXPECT_EQ(win32::d3d12_test::take_call_log(list()),
              (std::vector<std::string>{"SetGraphicsRootSignature", "SetGraphicsRootDescriptorTable(3)",
                                        "SetGraphicsRootConstantBufferView(4)", "SetGraphicsRootConstantBufferView(0)",
                                        "SetGraphicsRootConstantBufferView(1)", "SetGraphicsRootDescriptorTable(2)"}));
    context().draw_indexed(6, 0, 0);
    // From entry to entry b0 moves by 256 bytes, so root 0 must be sent. Root 1 holds b2, which
    // stays at byte 1792, and is left out together with roots 3 and 4 and the signature.
    for (int i = 1; i < 4; ++i) {
        win32::d3d12_test::take_call_log(list());
        context().bind_program_parameters(table, i);
        EXPECT_EQ(win32::d3d12_test::take_call_log(list()),
                  (std::vector<std::string>{"SetGraphicsRootConstantBufferView(0)", "SetGraphicsRootDescriptorTable(2)"}))
            << i;
        context().draw_indexed(6, 0, 0);
    }
    end();
}

TEST_F(dx12_binding, a_switch_of_table_sets_every_root_again) {
    observer->enable_call_log(true);
    const native_parameter_binding_table first = make_table(2);
    const native_parameter_binding_table second = make_table(4);
    std::vector<std::unique_ptr<shader_input_source_collection>> collections;
    for (int i = 0; i < 4; ++i) collections.push_back(inputs(windows[i].get(), windows[7].get(), picture_view));
    for (int i = 0; i < 2; ++i) bind(first, *collections[i], program, i);
    // The second table's entry 2 is contiguous with its entry 1, and index 2 follows the first
    // table's last index: the shortcut must not fire across tables.
    for (int i = 0; i < 4; ++i) bind(second, *collections[i], program, i);
    device->end_parameter_binding(first);
    device->end_parameter_binding(second);
    begin(program);
    context().bind_program_parameters(first, 0);
    context().draw_indexed(6, 0, 0);
    context().bind_program_parameters(first, 1);
    context().draw_indexed(6, 0, 0);
    win32::d3d12_test::take_call_log(list());
    // The last index bound was 1 and this one is 2, so a check of the index alone would take it
    // for the next entry of the same run.
    context().bind_program_parameters(second, 2);
    const std::vector<std::string> calls = win32::d3d12_test::take_call_log(list());
    EXPECT_EQ(calls.front(), "SetGraphicsRootSignature");
    // Root 1 is expected although both tables give b2 the same window 7: an equal address is no
    // reason to skip it after a change of table. The search leaves the order after the signature
    // open.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetGraphicsRootConstantBufferView(0)"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetGraphicsRootConstantBufferView(1)"), calls.end());
    context().draw_indexed(6, 0, 0);
    end();
}

// Constant buffers are set as root views and take no descriptors, so entries that differ only in
// b0 can use the same descriptor table.
TEST_F(dx12_binding, bindings_of_the_same_textures_share_one_table) {
    const native_parameter_binding_table table = make_table(3);
    const auto first = inputs(windows[0].get(), windows[1].get(), picture_view);
    const auto second = inputs(windows[2].get(), windows[1].get(), picture_view);
    const auto third = inputs(windows[3].get(), windows[1].get(), other_view);
    bind(table, *first, program, 0);
    // Read after the first bind, which had to write its descriptors. The second has the same view
    // and sampler and must add no write; the third has another view and must get a table start of
    // its own.
    const win32::UINT64 writes = observer->counters().descriptor_writes.load();
    bind(table, *second, program, 1);
    EXPECT_EQ(observer->counters().descriptor_writes.load(), writes);
    bind(table, *third, program, 2);
    const auto& native_table = *static_cast<const dx12_binding_table*>(table.pointer);
    EXPECT_EQ(native_table.entry(0).shader_resource_start, native_table.entry(1).shader_resource_start);
    EXPECT_NE(native_table.entry(0).shader_resource_start, native_table.entry(2).shader_resource_start);
}

// Index 0 starts the table over, so it can be refilled without being made again. After each round
// of four the size is 4, not 8 or 12.
TEST_F(dx12_binding, binding_a_table_again_from_index_0_rewinds_it) {
    const native_parameter_binding_table table = make_table(4);
    const auto collection = inputs(windows[0].get(), windows[1].get(), picture_view);
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 4; ++i) bind(table, *collection, program, i);
        device->end_parameter_binding(table);
        EXPECT_EQ(static_cast<const dx12_binding_table*>(table.pointer)->size(), 4u);
    }
    // With a capacity of 4 the valid indices are 0 to 3, so 4 is the first one past the end; a
    // negative index is refused as well.
    EXPECT_THROW(bind(table, *collection, program, 4), dx12_error);
    EXPECT_THROW(bind(table, *collection, program, -1), dx12_error);
}

// Both entries share b0 and differ in b1, which is root 4. The short path that leaves root 4 out
// for textured entries must not do so here, or the second draw would use the first light.
TEST_F(dx12_binding, each_depth_entry_sets_its_own_light_constants) {
    observer->enable_call_log(true);
    const native_vertex_shader depth_vertex = device->create_vertex_shader(depth_vs, "VS", "depth", {});
    const native_shading_program depth_program = make_program(depth_vertex, {}, false, true);
    const native_parameter_binding_table table = make_table(2);
    std::vector<std::unique_ptr<shader_input_source_collection>> lights;
    for (int i = 0; i < 2; ++i) {
        // Built by hand because inputs() offers registers 0 and 2 only.
        shader_input_source_collection_builder builder;
        builder.add_constant_buffer(0, windows[0].get());
        builder.add_constant_buffer(1, windows[1 + i].get());
        lights.push_back(builder.build());
    }
    for (int i = 0; i < 2; ++i) bind(table, *lights[i], depth_program, i);
    device->end_parameter_binding(table);
    // Opens the list without begin(), which would bind the colour target; this program writes
    // depth alone.
    context().begin_command_list();
    context().transition_for_binding(depth, bind_flags::depth_stencil);
    context().state.depth_stencil_view = depth_view;
    context().state.primitive_topology = 4;
    context().state.program = depth_program;
    context().state.set_vertex_buffer(vertices, 8, 0);
    context().state.index_buffer = indices;
    context().apply_pipeline_state();
    int root_4 = 0;
    for (int i = 0; i < 2; ++i) {
        win32::d3d12_test::take_call_log(list());
        context().bind_program_parameters(table, i);
        // Adds 1 for each matching call. With one per entry the sum is 2; a skipped second light
        // would leave it at 1.
        for (const std::string& call : win32::d3d12_test::take_call_log(list())) root_4 += call == "SetGraphicsRootConstantBufferView(4)";
        context().draw_indexed(6, 0, 0);
    }
    EXPECT_EQ(root_4, 2);
    EXPECT_NE(static_cast<const dx12_binding_table*>(table.pointer)->entry(0).b1,
              static_cast<const dx12_binding_table*>(table.pointer)->entry(1).b1);
    context().finish_command_list();
    context().execute_command_list();
    device->submit_and_wait();
    // TearDown destroys just the fixture's two shaders, so this one is released here, while its
    // program stays noted for TearDown.
    device->destroy_shader(depth_vertex);
}

// The inputs fill slot 1 and say nothing about slot 0. The texture and sampler must still land at
// t1 and s1 and not move up into the gap, where the shader would not find them.
TEST_F(dx12_binding, a_register_without_input_leaves_its_slot_and_the_next_keeps_its_place) {
    const native_pixel_shader shadow = device->create_pixel_shader(second_slot_ps, "PS", "shadow", {});
    const native_shading_program shadow_program = make_program(vertex, shadow, true, false);
    sampler_desc compare;
    compare.filter = 404;
    compare.address_u = compare.address_v = compare.address_w = texture_address_mode::clamp;
    compare.comparison = comparison_function::less_equal;
    compare.max_lod = 1000.0f;
    // Kept in a local because the collection gets only the raw pointer.
    const std::shared_ptr<sampler> comparison = device->resource_factory()->get_sampler(compare);
    const native_parameter_binding_table table = make_table(1);
    const auto collection = inputs(windows[0].get(), windows[1].get(), picture_view, comparison.get(), 1);
    bind(table, *collection, shadow_program, 0);
    device->end_parameter_binding(table);
    begin(shadow_program);
    context().bind_program_parameters(table, 0);
    context().draw_indexed(6, 0, 0);
    end();
    device->destroy_shader(shadow);
}

TEST_F(dx12_binding, a_texture_made_during_a_frame_is_filled_before_the_frame_draws_with_it) {
    // Switched on after SetUp has submitted its own uploads, so they cannot pass for the copy this
    // test waits for.
    win32::d3d12_test::enable_queue_log(queue(), true);
    const native_parameter_binding_table table = make_table(1);
    begin(program);
    // Made after the frame's list began: its upload and barriers are on the device list.
    std::vector<std::uint8_t> texels(2 * 2 * 4, 0);
    // A marker in the first byte, zero elsewhere, shows in the read back at the end that the
    // upload really arrived.
    texels[0] = 0x5A;
    const subresource_data data{texels.data(), 8, 16};
    const native_texture fresh = device->create_texture(texture_of(2, 2, 28, bind_flags::shader_resource), &data);
    const native_shader_resource_view fresh_view = device->create_shader_resource_view(fresh, nullptr);
    const auto collection = inputs(windows[0].get(), windows[1].get(), fresh_view);
    bind(table, *collection, program, 0);
    device->end_parameter_binding(table);
    context().bind_program_parameters(table, 0);
    context().draw_indexed(6, 0, 0);
    end();
    bool copied = false;
    // Walks the events in queue order. A draw met while `copied` is still false ran ahead of the
    // upload, even though its list was opened before the texture was made.
    for (const auto& event : win32::d3d12_test::take_queue_log(queue())) {
        if (event.what == win32::d3d12_test::queue_event::kind::copy_texture) copied = true;
        if (event.what == win32::d3d12_test::queue_event::kind::draw) {
            EXPECT_TRUE(copied) << "the draw ran before the upload";
        }
    }
    EXPECT_EQ(read_back(fresh)[0], std::byte{0x5A});
    device->destroy_view(fresh_view);
    device->destroy_texture(fresh);
}

// Ten equal bindings must share one sampler table. A table has three slots, so the heap shows 3
// descriptors in use and not 30.
TEST_F(dx12_binding, sampler_tables_are_written_once_per_distinct_set_and_the_heap_is_bounded) {
    const native_parameter_binding_table table = make_table(1);
    const auto collection = inputs(windows[0].get(), windows[1].get(), picture_view);
    for (int i = 0; i < 10; ++i) bind(table, *collection, program, 0);
    EXPECT_EQ(device->tables().sampler_tables(), 1u);
    EXPECT_EQ(device->sampler_heap().used(), 3u);
    // Sampler descriptors outlive a stage: a reset rewinds nothing of them.
    device->reset_memory();
    bind(table, *collection, program, 0);
    EXPECT_EQ(device->sampler_heap().used(), 3u);
    // Declared outside the lambda so that the samplers made before the exception can still be
    // destroyed. Each is noted before its table is asked for, so the one that hits the limit is
    // included.
    std::vector<native_sampler> made;
    const auto fill_heap = [&] {
        for (std::uint32_t i = 0; i < sampler_heap_size; ++i) {
            sampler_desc desc;
            desc.filter = 0x14;
            // A different min_lod per round makes each set distinct, so no earlier table can be
            // reused. The loop asks for as many new tables as sampler_heap_size, on top of the 3
            // descriptors already taken, so the heap runs out before it ends.
            desc.min_lod = static_cast<float>(i);
            desc.max_lod = 1000.0f;
            made.push_back(device->create_sampler(desc));
            device->tables().sampler_table({static_cast<const dx12_sampler*>(made.back().pointer), nullptr, nullptr});
        }
    };
    EXPECT_THROW(fill_heap(), dx12_error);
    for (native_sampler s : made) device->destroy_sampler(s);
}

TEST_F(dx12_binding, shader_resource_table_starts_pass_16_bits) {
    const dx12_view& real = *static_cast<const dx12_view*>(picture_view.pointer);
    // 70000 / 3 + 1 is 23334 views. At three descriptors a table that is 70002 descriptors, and
    // the last table starts beyond 65535, the largest 16-bit value.
    std::vector<dx12_view> views(70000 / 3 + 1, real);
    std::uint32_t last = 0;
    for (std::size_t i = 0; i < views.size(); ++i) {
        // A serial of its own keeps each copy from being taken for a view seen before; a reused
        // table would stop the start from climbing.
        views[i].record.serial = 1000000 + i;
        last = device->tables().shader_resource_table({&views[i], nullptr, nullptr});
    }
    EXPECT_GT(last, 65535u);
    const native_parameter_binding_table table = make_table(1);
    const auto collection = inputs(windows[0].get(), windows[1].get(), picture_view);
    // The first binding of `picture_view` in this test, so its table is placed after the many
    // above. A start cut to 16 bits would turn 70000 into 4464 and point at another view's
    // descriptors.
    bind(table, *collection, program, 0);
    device->end_parameter_binding(table);
    const auto& native_table = *static_cast<const dx12_binding_table*>(table.pointer);
    EXPECT_GT(native_table.entry(0).shader_resource_start, 65535u);
    EXPECT_EQ(native_table.shader_resource_table(0).ptr,
              device->online_heap().gpu(native_table.entry(0).shader_resource_start).ptr);
    begin(program);
    context().bind_program_parameters(table, 0);
    context().draw_indexed(6, 0, 0);
    end();
}

// reset_memory drops the shader resource descriptors that the closed entry refers to. Drawing with
// the table would read whatever takes their place, so the bind must throw.
TEST_F(dx12_binding, a_table_bound_before_a_stage_change_is_refused) {
    const native_parameter_binding_table table = make_table(1);
    const auto collection = inputs(windows[0].get(), windows[1].get(), picture_view);
    bind(table, *collection, program, 0);
    device->end_parameter_binding(table);
    device->reset_memory();
    context().begin_command_list();
    EXPECT_THROW(context().bind_program_parameters(table, 0), dx12_error);
    // The list was opened before the exception, so it is still closed and submitted, which leaves
    // the context ready for TearDown.
    context().finish_command_list();
    context().execute_command_list();
    device->submit_and_wait();
}

// A texture destroyed and made again often gets its record back at the same address: the
// table cache must not hand out the destroyed texture's descriptors for it.
TEST_F(dx12_binding, a_texture_made_again_after_one_was_destroyed_gets_descriptors_of_its_own) {
    const std::vector<std::uint8_t> texels(4 * 4 * 4, 60);
    const subresource_data data{texels.data(), 16, 64};
    // Looks up which resource the descriptor behind entry 0 points to, by the handle a draw would
    // use.
    const auto table_resource = [&](native_parameter_binding_table table) {
        const auto& native_table = *static_cast<const dx12_binding_table*>(table.pointer);
        return win32::d3d12_test::describe_descriptor(device->online_heap().native(), native_table.shader_resource_table(0));
    };
    native_texture texture;
    native_shader_resource_view view;
    for (int round = 0; round < 2; ++round) {
        texture = device->create_texture(texture_of(4, 4, 28, bind_flags::shader_resource), &data);
        view = device->create_shader_resource_view(texture, nullptr);
        const native_parameter_binding_table table = make_table(1);
        const auto collection = inputs(windows[0].get(), windows[1].get(), view);
        bind(table, *collection, program, 0);
        device->end_parameter_binding(table);
        const win32::d3d12_test::described_descriptor described = table_resource(table);
        EXPECT_TRUE(described.live) << round;
        // In round 1 this is the real check: a cache that knew the view by its address alone could
        // return round 0's descriptor, which names the destroyed texture.
        EXPECT_EQ(described.resource, record_of(texture).data.get()) << round;
        // Waits before the texture goes, as D3D12 does not keep a resource alive for work still in
        // flight.
        device->submit_and_wait();
        if (round == 0) {
            device->destroy_view(view);
            device->destroy_texture(texture);
        }
    }
    // The pair from round 1 is still alive and tables.back() is its table, so the draw uses the
    // descriptors just checked.
    begin(program);
    context().bind_program_parameters(tables.back(), 0);
    context().draw_indexed(6, 0, 0);
    end();
    device->destroy_view(view);
    device->destroy_texture(texture);
}

TEST_F(dx12_binding, pipeline_states_follow_the_program_kind) {
    const auto description = [](native_shading_program made) {
        return win32::d3d12_test::pipeline_description(static_cast<const dx12_program*>(made.pointer)->pipeline_state.get());
    };
    const auto visibility = [](native_shading_program made) {
        return win32::d3d12_test::root_visibilities(static_cast<const dx12_program*>(made.pointer)->root_signature.get());
    };
    const native_shading_program colour_depth = make_program(vertex, pixel, true, true);
    const native_shading_program blended = make_program(vertex, pixel, true, false, true);
    const native_vertex_shader depth_vertex = device->create_vertex_shader(depth_vs, "VS", "depth", {});
    const native_shading_program depth_only = make_program(depth_vertex, {}, false, true);

    // Root 0 is b0, which the textured program reads in both stages, hence ALL. The depth program
    // has no pixel shader, so its b0 and b1, roots 0 and 4, need the vertex stage only.
    EXPECT_EQ(visibility(colour_depth)[0], win32::D3D12_SHADER_VISIBILITY_ALL);
    EXPECT_EQ(description(colour_depth).NumRenderTargets, 1u);
    // 28 and 55 are the formats SetUp gives `target` and `depth`; a pipeline has to agree with the
    // targets bound to it.
    EXPECT_EQ(description(colour_depth).RTVFormats[0], 28u);
    EXPECT_EQ(description(colour_depth).DSVFormat, 55u);
    EXPECT_EQ(visibility(depth_only)[0], win32::D3D12_SHADER_VISIBILITY_VERTEX);
    EXPECT_EQ(visibility(depth_only)[4], win32::D3D12_SHADER_VISIBILITY_VERTEX);
    EXPECT_EQ(description(depth_only).NumRenderTargets, 0u);
    EXPECT_EQ(description(depth_only).DSVFormat, 55u);
    EXPECT_EQ(description(program).DSVFormat, 0u);
    EXPECT_FALSE(description(program).DepthStencilState.DepthEnable);
    const win32::D3D12_RENDER_TARGET_BLEND_DESC blend = description(blended).BlendState.RenderTarget[0];
    EXPECT_TRUE(blend.BlendEnable);
    // Colour blends by source alpha: at alpha 0.25 the result is 0.25 of the source plus 0.75 of
    // the target. For the alpha channel the factors give the source full weight and the target
    // none.
    EXPECT_EQ(blend.SrcBlend, win32::D3D12_BLEND_SRC_ALPHA);
    EXPECT_EQ(blend.DestBlend, win32::D3D12_BLEND_INV_SRC_ALPHA);
    EXPECT_EQ(blend.BlendOp, win32::D3D12_BLEND_OP_ADD);
    EXPECT_EQ(blend.SrcBlendAlpha, win32::D3D12_BLEND_ONE);
    EXPECT_EQ(blend.DestBlendAlpha, win32::D3D12_BLEND_ZERO);
    EXPECT_FALSE(description(program).BlendState.RenderTarget[0].BlendEnable);
    device->destroy_shader(depth_vertex);
}

TEST_F(dx12_binding, compile_failures_name_the_shader) {
    try {
        device->create_pixel_shader("float4 PS() : SV_Target0 { return undefined; }", "PS", "broken", {});
        // Reached only if nothing was thrown; without it a shader that compiled would let the test
        // pass.
        ADD_FAILURE() << "no compilation error";
    } catch (const dx12_compilation_error& error) {
        const std::string text = error.message();
        // -2147467259 is 0x80004005 read as a signed number, the value of E_FAIL checked below.
        EXPECT_TRUE(text.starts_with("D3DX11CompileFromMemory() broken failed [-2147467259]:\n")) << text;
        EXPECT_EQ(error.result(), win32::E_FAIL);
    }
    device->shader_compiler().set_enabled(false);
    try {
        // SetUp compiled this very source under the same name, so the switch is the one reason to
        // fail, and an earlier result must not be handed out instead.
        device->create_pixel_shader(geometry_ps, "PS", "geometry", {});
        ADD_FAILURE() << "compiled while disabled";
    } catch (const dx12_error& error) {
        EXPECT_NE(std::string(error.what()).find("Shader are not allowed to be compiled at this point! "), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("Expression: m_is_enabled"), std::string::npos);
    }
    device->shader_compiler().set_enabled(true);
    // Empties `log`, so nothing the provoked failures left there is still in it when TearDown
    // runs.
    log.clear();
}

} // namespace
} // namespace vyre::graphics::dx12::testing
