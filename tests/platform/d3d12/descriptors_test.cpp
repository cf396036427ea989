/*
 * Tests descriptor heaps, the handles that address their slots, and the views and samplers written
 * through those handles. The write calls return nothing, so the tests read the outcome from the
 * layer's messages: took looks for an expected id, and an empty take_messages means the write was
 * accepted. Both drain what they read, which keeps one write's messages from counting for the next
 * and from failing the test in TearDown.
 */
#include <gtest/gtest.h>

#include <set>

#include "tests/platform/d3d12/layer_fixture.h"

namespace win32::testing {
namespace {

using descriptors = layer_test;

TEST_F(descriptors, increments_differ_between_the_four_types) {
    std::set<UINT> sizes;
    // Distinct increments mean that stepping through a heap with another type's increment goes
    // astray, which the misaligned handle test below relies on.
    for (D3D12_DESCRIPTOR_HEAP_TYPE type = 0; type < 4; ++type) sizes.insert(device->GetDescriptorHandleIncrementSize(type));
    EXPECT_EQ(sizes.size(), 4u);
}

TEST_F(descriptors, heap_creation_follows_the_runtime_rules) {
    // The limits are tested in pairs, at the last accepted count and one above it: 1000000 and
    // 1000001 for resource descriptors, 2048 and 2049 for samplers. Type 2 passes when hidden and
    // fails when visible, and a count of zero is refused even for a hidden heap.
    const struct {
        const char* what;
        D3D12_DESCRIPTOR_HEAP_DESC desc;
        HRESULT expected;
    } cases[] = {
        {"visible resource heap of a million", {0, 1000000, 1, 0}, S_OK},
        {"visible resource heap above a million", {0, 1000001, 1, 0}, E_INVALIDARG},
        {"visible sampler heap of 2048", {1, 2048, 1, 0}, S_OK},
        {"visible sampler heap of 2049", {1, 2049, 1, 0}, E_INVALIDARG},
        {"hidden RTV heap", {2, 64, 0, 0}, S_OK},
        {"visible RTV heap", {2, 8, 1, 0}, E_INVALIDARG},
        {"visible DSV heap", {3, 8, 1, 0}, E_INVALIDARG},
        {"no descriptors", {2, 0, 0, 0}, E_INVALIDARG},
    };
    for (const auto& c : cases) {
        com_ptr<ID3D12DescriptorHeap> made;
        EXPECT_EQ(device->CreateDescriptorHeap(&c.desc, IID_PPV_ARGS(made.receive())), c.expected) << c.what;
        // Refused creations may leave messages behind. They are dropped because this test judges
        // the HRESULT alone.
        take_messages();
    }
}

TEST_F(descriptors, hidden_heaps_have_no_gpu_start) {
    // A hidden heap cannot be bound for shaders, so it reports zero in place of a GPU address.
    // gpu_slot therefore only makes sense on a visible heap.
    EXPECT_EQ(heap(2, 4, false)->GetGPUDescriptorHandleForHeapStart().ptr, 0u);
    EXPECT_NE(heap(0, 4, true)->GetGPUDescriptorHandleForHeapStart().ptr, 0u);
}

TEST_F(descriptors, a_view_is_copied_into_its_slot_at_write_time) {
    const com_ptr<ID3D12DescriptorHeap> views = heap(0, 4, true);
    const com_ptr<ID3D12Resource> picture = texture(8, 8, 28, 4);
    D3D12_SHADER_RESOURCE_VIEW_DESC desc{28, D3D12_SRV_DIMENSION_TEXTURE2D, 0x1688, {}};
    desc.Texture2D = {1, 0xFFFFFFFF, 0, 0.0f};
    device->CreateShaderResourceView(picture.get(), &desc, cpu_slot(views.get(), 2));
    // Changing the caller's description after the write must not reach the descriptor: it still
    // has to report mip 1, not 3.
    desc.Texture2D.MostDetailedMip = 3;
    const d3d12_test::described_descriptor written = d3d12_test::describe_descriptor(device.get(), cpu_slot(views.get(), 2));
    EXPECT_TRUE(written.written);
    EXPECT_TRUE(written.live);
    EXPECT_EQ(written.resource, picture.get());
    EXPECT_EQ(written.shader_resource.Texture2D.MostDetailedMip, 1u);
    // The slot next to the written one stays unwritten, so the write did not spill over.
    EXPECT_FALSE(d3d12_test::describe_descriptor(device.get(), cpu_slot(views.get(), 1)).written);
}

TEST_F(descriptors, handles_outside_their_heap_or_between_slots_are_reported) {
    const com_ptr<ID3D12DescriptorHeap> targets = heap(2, 2, false);
    const com_ptr<ID3D12Resource> target = texture(8, 8, 28, 1, 1, D3D12_RESOURCE_FLAG_ALLOW_RENDER_TARGET);
    // The heap has slots 0 and 1. cpu_slot does no range check, so slot 2 gives the address just
    // past the end.
    device->CreateRenderTargetView(target.get(), nullptr, cpu_slot(targets.get(), 2));
    EXPECT_TRUE(took("CREATE_VIEW_INVALID_DESCRIPTOR_HANDLE"));
    // A slot computed with the sampler heap's increment lands between two RTV slots.
    D3D12_CPU_DESCRIPTOR_HANDLE misaligned = targets->GetCPUDescriptorHandleForHeapStart();
    misaligned.ptr += device->GetDescriptorHandleIncrementSize(D3D12_DESCRIPTOR_HEAP_TYPE_SAMPLER);
    device->CreateRenderTargetView(target.get(), nullptr, misaligned);
    EXPECT_TRUE(took("CREATE_VIEW_INVALID_DESCRIPTOR_HANDLE"));
    // This time the handle is the exact start of a slot, but in a heap of type 0, which does not
    // hold render target views.
    const com_ptr<ID3D12DescriptorHeap> views = heap(0, 2, true);
    device->CreateRenderTargetView(target.get(), nullptr, cpu_slot(views.get(), 0));
    EXPECT_TRUE(took("CREATE_VIEW_INVALID_DESCRIPTOR_HANDLE"));
}

TEST_F(descriptors, view_writes_follow_the_runtime_rules) {
    const com_ptr<ID3D12DescriptorHeap> targets = heap(2, 1, false);
    const com_ptr<ID3D12DescriptorHeap> depths = heap(3, 1, false);
    const com_ptr<ID3D12DescriptorHeap> views = heap(0, 1, true);
    // The last arguments here are format, mips, slices, flags and state, in that order: plain has
    // two mips, and depth below has one mip and four slices.
    const com_ptr<ID3D12Resource> plain = texture(8, 8, 28, 2);
    const com_ptr<ID3D12Resource> typeless = texture(8, 8, 27, 1, 1, D3D12_RESOURCE_FLAG_ALLOW_RENDER_TARGET);
    const com_ptr<ID3D12Resource> depth = texture(8, 8, 53, 1, 4, D3D12_RESOURCE_FLAG_ALLOW_DEPTH_STENCIL, 0x10);
    const com_ptr<ID3D12Resource> denied = texture(8, 8, 55, 1, 1, 2 | 8, 0x10);

    device->CreateRenderTargetView(plain.get(), nullptr, cpu_slot(targets.get(), 0));
    EXPECT_TRUE(took("CREATERENDERTARGETVIEW_INVALIDDESC")) << "no ALLOW_RENDER_TARGET";
    device->CreateRenderTargetView(typeless.get(), nullptr, cpu_slot(targets.get(), 0));
    EXPECT_TRUE(took("CREATERENDERTARGETVIEW_INVALIDDESC")) << "typeless without a description";

    D3D12_DEPTH_STENCIL_VIEW_DESC slice{55, D3D12_DSV_DIMENSION_TEXTURE2DARRAY, 0, {}};
    // First slice 3 with a count of 1 ends at 3 + 1 = 4, the size of the array, so it is the last
    // slice that fits. Moving the start to 4 goes one past it.
    slice.Texture2DArray = {0, 3, 1};
    device->CreateDepthStencilView(depth.get(), &slice, cpu_slot(depths.get(), 0));
    EXPECT_TRUE(take_messages().empty()) << "R16_TYPELESS viewed as D16_UNORM, last slice";
    slice.Texture2DArray.FirstArraySlice = 4;
    device->CreateDepthStencilView(depth.get(), &slice, cpu_slot(depths.get(), 0));
    EXPECT_TRUE(took("CREATEDEPTHSTENCILVIEW_INVALIDDESC")) << "slice past the array";

    D3D12_SHADER_RESOURCE_VIEW_DESC shadow{56, D3D12_SRV_DIMENSION_TEXTURE2DARRAY, 0x1688, {}};
    // Mip 0 with one level, then slices 0 to 3, which is the whole texture written with explicit
    // counts.
    shadow.Texture2DArray = {0, 1, 0, 4, 0, 0.0f};
    device->CreateShaderResourceView(depth.get(), &shadow, cpu_slot(views.get(), 0));
    EXPECT_TRUE(take_messages().empty()) << "the shadow array with its real counts";
    // In the Direct3D 11 tests this value means all remaining slices, but here the slice count has
    // to be real. The mip count is different: the picture view above passes 0xFFFFFFFF for it
    // without a message.
    shadow.Texture2DArray.ArraySize = 0xFFFFFFFF;
    device->CreateShaderResourceView(depth.get(), &shadow, cpu_slot(views.get(), 0));
    EXPECT_TRUE(took("CREATESHADERRESOURCEVIEW_INVALIDDESC")) << "ArraySize 0xFFFFFFFF is not a count";
    // The valid count is put back so that the component mapping is the only thing wrong with the
    // next write.
    shadow.Texture2DArray.ArraySize = 4;
    shadow.Shader4ComponentMapping = 0;
    device->CreateShaderResourceView(depth.get(), &shadow, cpu_slot(views.get(), 0));
    EXPECT_TRUE(took("CREATESHADERRESOURCEVIEW_INVALIDDESC")) << "another component mapping";
    device->CreateShaderResourceView(denied.get(), nullptr, cpu_slot(views.get(), 0));
    EXPECT_TRUE(took("CREATESHADERRESOURCEVIEW_INVALIDDESC")) << "DENY_SHADER_RESOURCE";
    // With a typed format and no denying flag, a null description is enough to derive the view.
    device->CreateShaderResourceView(plain.get(), nullptr, cpu_slot(views.get(), 0));
    EXPECT_TRUE(take_messages().empty()) << "the default view of a typed texture";
    // The zeroed Buffer part asks for 0 elements, and that is refused although the buffer itself
    // holds 64 bytes.
    const D3D12_SHADER_RESOURCE_VIEW_DESC empty_buffer{0, D3D12_SRV_DIMENSION_BUFFER, 0x1688, {}};
    device->CreateShaderResourceView(buffer(64).get(), &empty_buffer, cpu_slot(views.get(), 0));
    EXPECT_TRUE(took("CREATESHADERRESOURCEVIEW_INVALIDDESC")) << "a buffer view of no elements";
}

TEST_F(descriptors, samplers_without_min_max_reduction) {
    const com_ptr<ID3D12DescriptorHeap> samplers = heap(1, 1, true);
    // The first two rows are the accepted baselines. The next two add 0x100 to their filters, 0x14
    // to 0x114 and 0x94 to 0x194, and are refused with all else equal. Later rows spoil one field
    // of the first baseline at a time: address 0, anisotropy 17, comparison 9.
    const struct {
        D3D12_FILTER filter;
        UINT address;
        UINT anisotropy;
        UINT comparison;
        bool accepted;
    } cases[] = {
        {0x14, 3, 0, 1, true},   {0x94, 3, 16, 4, true},  {0x114, 3, 0, 1, false}, {0x194, 3, 16, 4, false},
        {0x100, 3, 0, 1, false}, {0x180, 3, 0, 1, false}, {0x14, 0, 0, 1, false},  {0x14, 3, 17, 1, false},
        {0x14, 3, 0, 9, false},  {0x200, 3, 0, 1, false}, {0x02, 3, 0, 1, false},
    };
    for (const auto& c : cases) {
        // The one address value serves all three axes, so a bad value is bad on each of them.
        const D3D12_SAMPLER_DESC desc{c.filter, c.address, c.address, c.address, 0, c.anisotropy, c.comparison,
                                      {0, 0, 0, 0}, -1000, 999};
        device->CreateSampler(&desc, cpu_slot(samplers.get(), 0));
        // No particular id is expected: any message counts as a refusal, and an accepted sampler
        // must raise none.
        EXPECT_EQ(take_messages().empty(), c.accepted) << std::hex << c.filter;
    }
}

} // namespace
} // namespace win32::testing
