/*
 * Serialises root signature descriptions and feeds blobs to the device, checking which are
 * accepted and how refusals are reported. Refused descriptions come back as E_INVALIDARG with text
 * in the error blob, while a bad blob given to CreateRootSignature is also announced through a
 * named message on the fixture. The serialise helper keeps the blob to itself, so tests that need
 * the bytes call D3D12SerializeRootSignature directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/faults.h"
#include "tests/platform/d3d12/layer_fixture.h"

namespace win32::testing {
namespace {

using root_signatures = layer_test;

// Writes to reason only when an error blob exists, so a caller that wants to tell success from
// failure by it must pass in an empty string.
HRESULT serialise(const D3D12_ROOT_SIGNATURE_DESC& desc, D3D_ROOT_SIGNATURE_VERSION version = 1,
                  std::string* reason = nullptr) {
    com_ptr<ID3DBlob> blob;
    com_ptr<ID3DBlob> errors;
    const HRESULT result = D3D12SerializeRootSignature(&desc, version, blob.receive(), errors.receive());
    if (reason != nullptr && errors) *reason = static_cast<const char*>(errors->GetBufferPointer());
    return result;
}

TEST_F(root_signatures, the_engine_layout_serialises_and_is_read_back) {
    EXPECT_TRUE(engine_root_signature());
}

TEST_F(root_signatures, descriptions_the_runtime_refuses) {
    const D3D12_DESCRIPTOR_RANGE views{0, 3, 0, 0, D3D12_DESCRIPTOR_RANGE_OFFSET_APPEND};
    const D3D12_DESCRIPTOR_RANGE mixed[2] = {{0, 3, 0, 0, 0}, {3, 3, 0, 0, 3}};
    // Zero-initialised parameters are descriptor tables visible to every shader stage, so only the
    // table itself needs filling in.
    D3D12_ROOT_PARAMETER table{};
    table.DescriptorTable = {1, &views};
    D3D12_ROOT_PARAMETER empty_table{};
    empty_table.DescriptorTable = {0, nullptr};
    D3D12_ROOT_PARAMETER mixed_table{};
    mixed_table.DescriptorTable = {2, mixed};
    D3D12_ROOT_PARAMETER constants{};
    constants.ParameterType = D3D12_ROOT_PARAMETER_TYPE_CBV;
    D3D12_ROOT_PARAMETER unknown_type = constants;
    unknown_type.ParameterType = 5;
    D3D12_ROOT_PARAMETER unknown_visibility = constants;
    unknown_visibility.ShaderVisibility = 6;
    // A root descriptor costs 2 DWORDs and a root signature may hold 64. Using 32 of these
    // parameters costs exactly 64 and passes; all 33 cost 66 and fail.
    D3D12_ROOT_PARAMETER many[33];
    for (auto& p : many) p = constants;
    const struct {
        const char* what;
        D3D12_ROOT_SIGNATURE_DESC desc;
        D3D_ROOT_SIGNATURE_VERSION version;
        HRESULT expected;
    } cases[] = {
        {"a table", {1, &table, 0, nullptr, 0x1D}, 1, S_OK},
        {"version 1.1", {1, &table, 0, nullptr, 0x1D}, 2, E_INVALIDARG},
        {"a table without ranges", {1, &empty_table, 0, nullptr, 0}, 1, E_INVALIDARG},
        {"samplers mixed with views", {1, &mixed_table, 0, nullptr, 0}, 1, E_INVALIDARG},
        {"parameter type 5", {1, &unknown_type, 0, nullptr, 0}, 1, E_INVALIDARG},
        {"visibility 6", {1, &unknown_visibility, 0, nullptr, 0}, 1, E_INVALIDARG},
        {"an unknown flag", {1, &constants, 0, nullptr, 0x80}, 1, E_INVALIDARG},
        {"66 DWORDs of root descriptors", {33, many, 0, nullptr, 0}, 1, E_INVALIDARG},
        {"64 DWORDs of root descriptors", {32, many, 0, nullptr, 0}, 1, S_OK},
    };
    // The cases hold pointers to the parameters above, which in turn point at the ranges, so those
    // locals must outlive this loop.
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_EQ(serialise(c.desc, c.version, &reason), c.expected) << c.what;
        // Error text must appear exactly when the call fails: a refusal without a reason fails
        // here, and so does a success with one.
        EXPECT_EQ(reason.empty(), c.expected == S_OK) << c.what << ": " << reason;
    }
    // The error blob is optional.
    const D3D12_ROOT_SIGNATURE_DESC refused{1, &empty_table, 0, nullptr, 0};
    com_ptr<ID3DBlob> blob;
    EXPECT_EQ(D3D12SerializeRootSignature(&refused, 1, blob.receive(), nullptr), E_INVALIDARG);
}

TEST_F(root_signatures, a_foreign_blob_is_refused) {
    // Starting with the container tag is not enough; the rest has to be a real container.
    const char bytes[] = "DXBC and more";
    com_ptr<ID3D12RootSignature> made;
    EXPECT_EQ(device->CreateRootSignature(1, bytes, sizeof bytes, IID_PPV_ARGS(made.receive())), E_INVALIDARG);
    EXPECT_TRUE(took("CREATEROOTSIGNATURE_INVALIDBLOB"));
}

TEST_F(root_signatures, a_truncated_blob_is_refused) {
    const D3D12_DESCRIPTOR_RANGE views{0, 3, 0, 0, D3D12_DESCRIPTOR_RANGE_OFFSET_APPEND};
    D3D12_ROOT_PARAMETER table{};
    table.DescriptorTable = {1, &views};
    const D3D12_ROOT_SIGNATURE_DESC desc{1, &table, 0, nullptr, 0};
    com_ptr<ID3DBlob> blob;
    ASSERT_EQ(D3D12SerializeRootSignature(&desc, 1, blob.receive(), nullptr), S_OK);
    com_ptr<ID3D12RootSignature> made;
    // The bytes are genuine and only the stated length is short, which isolates the size check
    // from the tag check.
    EXPECT_EQ(device->CreateRootSignature(1, blob->GetBufferPointer(), blob->GetBufferSize() - 4, IID_PPV_ARGS(made.receive())),
              E_INVALIDARG);
    EXPECT_TRUE(took("CREATEROOTSIGNATURE_INVALIDBLOB"));
}

TEST_F(root_signatures, serialisation_can_be_made_to_fail) {
    faults::fail_next("D3D12SerializeRootSignature", static_cast<DWORD>(E_OUTOFMEMORY));
    const D3D12_ROOT_SIGNATURE_DESC desc{0, nullptr, 0, nullptr, 0};
    EXPECT_EQ(serialise(desc), E_OUTOFMEMORY);
    // The injected failure is spent by the first call, so the same empty description now
    // serialises.
    EXPECT_EQ(serialise(desc), S_OK);
}

} // namespace
} // namespace win32::testing
