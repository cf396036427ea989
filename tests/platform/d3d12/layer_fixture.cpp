/*
 * Builds the device, queue and observer that each Direct3D 12 test starts with, and the resources,
 * heaps, lists, shaders and pipelines the tests ask for. SetUp configures the runtime before it
 * creates the device; TearDown finishes pending work, reports messages nobody took and checks that
 * no object is left alive. The helpers check their calls with EXPECT, so a failed creation is
 * recorded and the helper still returns. take_messages and took are how a test claims the messages
 * it provoked on purpose.
 */
#include "tests/platform/d3d12/layer_fixture.h"

#include <cstring>

#include "platform/d3dcompiler/d3dcompiler_api.h"
#include "platform/faults.h"

namespace win32::testing {

namespace {

// Places a quad without a matrix: rect.xy is the origin and rect.zw the size, already in clip
// space. With rect (-1, -1, 2, 2) the vertex (1, 1) lands at -1 + 1 * 2 = 1 on both axes, the top
// right corner. The vertex position doubles as the texture coordinate, so vertices are expected to
// run from 0 to 1.
constexpr const char* textured_vertex = R"text(
cbuffer Geometry : register(b0) { float4 rect; float4 tint; };
struct output { float4 position : SV_Position; float2 uv : TEXCOORD0; };
output VS(float2 position : POSITION)
{
    output o;
    o.position = float4(rect.xy + position * rect.zw, 0.0, 1.0);
    o.uv = position;
    return o;
}
)text";

// Declares the same b0 layout as the vertex shader, because tint is read here and rect there from
// one buffer. The root parameter for b0 must therefore be visible to both stages.
constexpr const char* textured_pixel = R"text(
cbuffer Geometry : register(b0) { float4 rect; float4 tint; };
Texture2D Picture : register(t0);
SamplerState Linear : register(s0);
float4 PS(float4 position : SV_Position, float2 uv : TEXCOORD0) : SV_Target0
{
    return Picture.Sample(Linear, uv) * tint;
}
)text";

com_ptr<ID3DBlob> compile(const char* text, const char* entry, const char* target) {
    com_ptr<ID3DBlob> code;
    com_ptr<ID3DBlob> errors;
    const HRESULT result = D3DCompile2(text, std::strlen(text), "no filename", nullptr, nullptr, entry, target,
                                       0x8808, 0, 0, nullptr, 0, code.receive(), errors.receive());
    // The error blob can be null when there is nothing to report, so it is tested before its text
    // is read. The text is what makes a shader mistake readable in the test output.
    EXPECT_EQ(result, S_OK) << (errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
    return code;
}

} // namespace

const D3D12_INPUT_ELEMENT_DESC& position_element() {
    // Static because pipeline descriptions store the address of this element and outlive the call
    // that fetched it.
    static const D3D12_INPUT_ELEMENT_DESC element{"POSITION", 0, 16, 0, 0, 0, 0};
    return element;
}

D3D12_RESOURCE_BARRIER transition(ID3D12Resource* target, D3D12_RESOURCE_STATES before, D3D12_RESOURCE_STATES after) {
    // Zeroing the barrier also sets its type, as the transition type has the value zero. The
    // resource is stored as a plain pointer without a reference, so the caller must keep it alive
    // until the barrier is recorded.
    D3D12_RESOURCE_BARRIER barrier{};
    barrier.Transition = {target, D3D12_RESOURCE_BARRIER_ALL_SUBRESOURCES, before, after};
    return barrier;
}

// SetUp reads this before the device exists, so a derived fixture can override it to choose
// another mode or validation level.
d3d12_test::runtime_options layer_test::options() const {
    d3d12_test::runtime_options o;
    o.mode = d3d12_test::gpu_mode::synchronous;
    o.level = d3d12_test::validation_level::full;
    return o;
}

void layer_test::SetUp() {
    // The reset drops runtime settings left by an earlier test. The new options must be in place
    // before the device is created, since they describe the runtime it is made with.
    d3d12_test::reset_runtime();
    d3d12_test::set_runtime(options());
    ASSERT_EQ(D3D12CreateDevice(nullptr, D3D_FEATURE_LEVEL_11_0, IID_PPV_ARGS(device.receive())), S_OK);
    // Attached before the queue is created, so the observer is already there for everything the
    // fixture makes after the device.
    observer.emplace(device.get());
    const D3D12_COMMAND_QUEUE_DESC desc{D3D12_COMMAND_LIST_TYPE_DIRECT, 0, 0, 1};
    ASSERT_EQ(device->CreateCommandQueue(&desc, IID_PPV_ARGS(queue.receive())), S_OK);
}

void layer_test::TearDown() {
    d3d12_test::set_wait_hook({});
    // Work left pending by a manual-mode test runs now, ahead of the message check, so that
    // messages it raises are reported too. The test skips this when SetUp got no queue.
    if (queue) d3d12_test::run_all(queue.get());
    for (const d3d12_test::message& m : observer->messages()) ADD_FAILURE() << m.id << ": " << m.description;
    // The fixture's own references go first, or they would be counted as live objects. The
    // observer has to outlast the device to do the counting, so a nonzero result means that
    // something else still holds an object.
    queue.reset();
    device.reset();
    EXPECT_EQ(observer->live_objects(), 0);
    observer.reset();
    faults::clear();
    d3d12_test::reset_runtime();
}

std::vector<std::string> layer_test::take_messages() {
    std::vector<std::string> ids;
    // The ids are copied out before the clear, which ends the life of the messages they come from.
    for (const d3d12_test::message& m : observer->messages()) ids.push_back(m.id);
    observer->clear_messages();
    return ids;
}

// Takes all waiting messages, not just the one asked for. Asking again for the same id is false
// unless it was raised anew, and other ids taken along with it no longer reach TearDown. Use
// take_messages when the full set matters.
bool layer_test::took(const std::string& id) {
    const std::vector<std::string> ids = take_messages();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

com_ptr<ID3D12Resource> layer_test::buffer(UINT64 size, D3D12_HEAP_TYPE heap_type, D3D12_RESOURCE_STATES state) {
    // Direct3D 12 fixes the starting state of these two heap types, so the caller's state is
    // replaced for them and counts only for other heaps.
    if (heap_type == D3D12_HEAP_TYPE_UPLOAD) state = D3D12_RESOURCE_STATE_GENERIC_READ;
    if (heap_type == D3D12_HEAP_TYPE_READBACK) state = D3D12_RESOURCE_STATE_COPY_DEST;
    const D3D12_HEAP_PROPERTIES heap_properties{heap_type, 0, 0, 1, 1};
    // A buffer is described as one row: width is the byte size, the other extents and the mip
    // count are 1, the format is zero and the layout row-major. The API accepts no other shape for
    // it.
    const D3D12_RESOURCE_DESC desc{D3D12_RESOURCE_DIMENSION_BUFFER, 0, size, 1, 1, 1, 0, {1, 0},
                                   D3D12_TEXTURE_LAYOUT_ROW_MAJOR, 0};
    com_ptr<ID3D12Resource> made;
    EXPECT_EQ(device->CreateCommittedResource(&heap_properties, 0, &desc, state, nullptr, IID_PPV_ARGS(made.receive())), S_OK);
    return made;
}

com_ptr<ID3D12Resource> layer_test::texture(UINT width, UINT height, DXGI_FORMAT format, UINT16 mips,
                                            UINT16 slices, D3D12_RESOURCE_FLAGS flags, D3D12_RESOURCE_STATES state) {
    const D3D12_HEAP_PROPERTIES heap_properties{D3D12_HEAP_TYPE_DEFAULT, 0, 0, 1, 1};
    // The description wants slices before mips, the reverse of this helper's parameters, so take
    // care when changing either list.
    const D3D12_RESOURCE_DESC desc{D3D12_RESOURCE_DIMENSION_TEXTURE2D, 0, width, height, slices, mips, format,
                                   {1, 0}, D3D12_TEXTURE_LAYOUT_UNKNOWN, flags};
    com_ptr<ID3D12Resource> made;
    EXPECT_EQ(device->CreateCommittedResource(&heap_properties, 0, &desc, state, nullptr, IID_PPV_ARGS(made.receive())), S_OK);
    return made;
}

com_ptr<ID3D12DescriptorHeap> layer_test::heap(D3D12_DESCRIPTOR_HEAP_TYPE type, UINT count, bool visible) {
    const D3D12_DESCRIPTOR_HEAP_DESC desc{type, count, visible ? D3D12_DESCRIPTOR_HEAP_FLAG_SHADER_VISIBLE : 0u, 0};
    com_ptr<ID3D12DescriptorHeap> made;
    EXPECT_EQ(device->CreateDescriptorHeap(&desc, IID_PPV_ARGS(made.receive())), S_OK);
    return made;
}

com_ptr<ID3D12Fence> layer_test::fence(UINT64 initial) {
    com_ptr<ID3D12Fence> made;
    EXPECT_EQ(device->CreateFence(initial, 0, IID_PPV_ARGS(made.receive())), S_OK);
    return made;
}

recorder layer_test::open_list() {
    recorder commands;
    EXPECT_EQ(device->CreateCommandAllocator(D3D12_COMMAND_LIST_TYPE_DIRECT, IID_PPV_ARGS(commands.allocator.receive())), S_OK);
    // The list comes back open and recording into the allocator, with no initial pipeline state.
    // The recorder keeps the two together because the allocator owns the memory the list records
    // into.
    EXPECT_EQ(device->CreateCommandList(1, D3D12_COMMAND_LIST_TYPE_DIRECT, commands.allocator.get(), nullptr,
                                        IID_PPV_ARGS(commands.list.receive())),
              S_OK);
    return commands;
}

void layer_test::execute(const recorder& commands) {
    // The list is closed here, so callers must hand it over still open. In manual mode the work is
    // only queued when this returns.
    EXPECT_EQ(commands->Close(), S_OK);
    ID3D12CommandList* lists[] = {commands.list.get()};
    queue->ExecuteCommandLists(1, lists);
}

D3D12_CPU_DESCRIPTOR_HANDLE layer_test::cpu_slot(ID3D12DescriptorHeap* target, UINT slot) {
    D3D12_CPU_DESCRIPTOR_HANDLE handle = target->GetCPUDescriptorHandleForHeapStart();
    // The step depends on the heap's type: with an increment of 32, slot 2 would lie 64 bytes
    // after the start. Widening the slot first keeps the product from wrapping at 32 bits. The
    // slot is not checked against the heap's size, and tests use that to build handles past the
    // end.
    handle.ptr += SIZE_T{slot} * device->GetDescriptorHandleIncrementSize(target->GetDesc().Type);
    return handle;
}

D3D12_GPU_DESCRIPTOR_HANDLE layer_test::gpu_slot(ID3D12DescriptorHeap* target, UINT slot) {
    // The heap must be shader visible. A hidden one starts at zero here, and adding an offset to
    // that gives no usable address.
    D3D12_GPU_DESCRIPTOR_HANDLE handle = target->GetGPUDescriptorHandleForHeapStart();
    handle.ptr += UINT64{slot} * device->GetDescriptorHandleIncrementSize(target->GetDesc().Type);
    return handle;
}

com_ptr<ID3D12RootSignature> layer_test::engine_root_signature(D3D12_SHADER_VISIBILITY constants) {
    // Views and samplers need a table each, because samplers live in a heap type of their own and
    // one table cannot mix them with views.
    const D3D12_DESCRIPTOR_RANGE views{D3D12_DESCRIPTOR_RANGE_TYPE_SRV, 3, 0, 0, D3D12_DESCRIPTOR_RANGE_OFFSET_APPEND};
    const D3D12_DESCRIPTOR_RANGE samplers{D3D12_DESCRIPTOR_RANGE_TYPE_SAMPLER, 3, 0, 0, D3D12_DESCRIPTOR_RANGE_OFFSET_APPEND};
    // The parameter index is not the register number: 0 is b0, 1 is b2, 2 the view table, 3 the
    // sampler table and 4 is b1. Tests pass these indices as plain numbers, so reordering the
    // parameters changes which of them are valid. The visibility argument reaches the three
    // constant buffers, while the tables stay with the pixel shader.
    D3D12_ROOT_PARAMETER parameters[5] = {};
    parameters[0].ParameterType = D3D12_ROOT_PARAMETER_TYPE_CBV;
    parameters[0].Descriptor = {0, 0};
    parameters[0].ShaderVisibility = constants;
    parameters[1].ParameterType = D3D12_ROOT_PARAMETER_TYPE_CBV;
    parameters[1].Descriptor = {2, 0};
    parameters[1].ShaderVisibility = constants;
    parameters[2].ParameterType = D3D12_ROOT_PARAMETER_TYPE_DESCRIPTOR_TABLE;
    parameters[2].DescriptorTable = {1, &views};
    parameters[2].ShaderVisibility = D3D12_SHADER_VISIBILITY_PIXEL;
    parameters[3].ParameterType = D3D12_ROOT_PARAMETER_TYPE_DESCRIPTOR_TABLE;
    parameters[3].DescriptorTable = {1, &samplers};
    parameters[3].ShaderVisibility = D3D12_SHADER_VISIBILITY_PIXEL;
    parameters[4].ParameterType = D3D12_ROOT_PARAMETER_TYPE_CBV;
    parameters[4].Descriptor = {1, 0};
    parameters[4].ShaderVisibility = constants;
    // The description points at the local arrays and ranges above, which is fine because
    // serializing turns them into a self-contained blob before they go out of scope.
    const D3D12_ROOT_SIGNATURE_DESC desc{5, parameters, 0, nullptr, 0x1D};
    com_ptr<ID3DBlob> blob;
    EXPECT_EQ(D3D12SerializeRootSignature(&desc, D3D_ROOT_SIGNATURE_VERSION_1, blob.receive(), nullptr), S_OK);
    com_ptr<ID3D12RootSignature> made;
    EXPECT_EQ(device->CreateRootSignature(1, blob->GetBufferPointer(), blob->GetBufferSize(), IID_PPV_ARGS(made.receive())), S_OK);
    return made;
}

compiled_program layer_test::compile_program(const char* vertex_text, const char* pixel_text) {
    compiled_program program;
    program.vertex = compile(vertex_text, "VS", "vs_5_0");
    // Without pixel text the pixel blob stays empty, and pipeline_desc then leaves the pixel
    // shader out, as a depth-only pipeline wants.
    if (pixel_text != nullptr) program.pixel = compile(pixel_text, "PS", "ps_5_0");
    return program;
}

compiled_program layer_test::textured_program() { return compile_program(textured_vertex, textured_pixel); }

// The result holds plain pointers to the root signature and to the shader bytecode. Both must stay
// alive until the pipeline has been created from it.
D3D12_GRAPHICS_PIPELINE_STATE_DESC layer_test::pipeline_desc(ID3D12RootSignature* root, const compiled_program& program) {
    D3D12_GRAPHICS_PIPELINE_STATE_DESC desc{};
    desc.pRootSignature = root;
    desc.VS = {program.vertex->GetBufferPointer(), program.vertex->GetBufferSize()};
    if (program.pixel) desc.PS = {program.pixel->GetBufferPointer(), program.pixel->GetBufferSize()};
    // Fills every target slot with blending off and all colour channels writable. Left at zero,
    // the write mask would discard the output.
    for (D3D12_RENDER_TARGET_BLEND_DESC& target : desc.BlendState.RenderTarget) {
        target = {FALSE, FALSE, D3D12_BLEND_ONE, D3D12_BLEND_ZERO, D3D12_BLEND_OP_ADD, D3D12_BLEND_ONE,
                  D3D12_BLEND_ZERO, D3D12_BLEND_OP_ADD, D3D12_LOGIC_OP_NOOP, 0xF};
    }
    // A zero mask would drop every sample and nothing would be drawn.
    desc.SampleMask = 0xFFFFFFFF;
    desc.RasterizerState = {D3D12_FILL_MODE_SOLID, D3D12_CULL_MODE_BACK, FALSE, 0, 0, 0, TRUE, FALSE, FALSE, 0, 0};
    // Depth testing starts off, but the comparison and write mask are already set, so turning
    // DepthEnable on is enough to get a working less-than test.
    desc.DepthStencilState = {FALSE, D3D12_DEPTH_WRITE_MASK_ALL, D3D12_COMPARISON_FUNC_LESS, FALSE, 0xFF, 0xFF,
                              {1, 1, 1, 8}, {1, 1, 1, 8}};
    desc.InputLayout = {&position_element(), 1};
    desc.PrimitiveTopologyType = D3D12_PRIMITIVE_TOPOLOGY_TYPE_TRIANGLE;
    desc.NumRenderTargets = 1;
    // Matches the default format of the texture helper, so a target made with the defaults fits
    // this pipeline.
    desc.RTVFormats[0] = 28;
    desc.SampleDesc = {1, 0};
    return desc;
}

com_ptr<ID3D12PipelineState> layer_test::pipeline(ID3D12RootSignature* root, const compiled_program& program,
                                                  UINT render_targets, DXGI_FORMAT depth) {
    D3D12_GRAPHICS_PIPELINE_STATE_DESC desc = pipeline_desc(root, program);
    desc.NumRenderTargets = render_targets;
    // pipeline_desc has already given slot 0 a format, and a slot beyond the target count must not
    // keep one.
    if (render_targets == 0) desc.RTVFormats[0] = 0;
    desc.DSVFormat = depth;
    // Passing a depth format is also what switches depth testing on; with the default of 0 the
    // pipeline has neither.
    desc.DepthStencilState.DepthEnable = depth != 0;
    com_ptr<ID3D12PipelineState> made;
    EXPECT_EQ(device->CreateGraphicsPipelineState(&desc, IID_PPV_ARGS(made.receive())), S_OK);
    return made;
}

} // namespace win32::testing
