/*
 * Checks that a shader container survives being written to bytes and read back, and that malformed
 * bytes are refused with E_INVALIDARG. The tests start from one sample, turn it into bytes with
 * write_shader_container, and hand those bytes, whole, cut short, lengthened or altered, to
 * read_shader_container.
 */
#include "platform/d3dcompiler/shader_container.h"

#include <gtest/gtest.h>

namespace win32 {
namespace {

shader_container sample_container() {
    shader_container container;
    container.stage = shader_stage::pixel;
    container.target = "ps_5_0";
    container.entry_point = "PS";
    container.inputs = {{"SV_POSITION", 0, D3D_NAME_POSITION, D3D_REGISTER_COMPONENT_FLOAT32, 0xF},
                        {"TEXCOORD", 3, D3D_NAME_UNDEFINED, D3D_REGISTER_COMPONENT_FLOAT32, 0x3}};
    container.outputs = {{"SV_TARGET", 0, D3D_NAME_TARGET, D3D_REGISTER_COMPONENT_FLOAT32, 0xF}};
    // Far begins at byte 12, where the 12 bytes of Fog end, and closes at byte 16 of the 32-byte
    // buffer.
    container.constant_buffers = {
        {"Camera", 2, 32, {{"Fog", 0, 12, D3D_SVC_VECTOR, D3D_SVT_FLOAT, 1, 3, 0},
                           {"Far", 12, 4, D3D_SVC_SCALAR, D3D_SVT_FLOAT, 1, 1, 0}}}};
    container.resources = {
        {"Sampler", D3D_SIT_SAMPLER, 0, 1, D3D_SIF_COMPARISON_SAMPLER, 0, 0},
        {"Texture", D3D_SIT_TEXTURE, 1, 1, 0, D3D_SRV_DIMENSION_TEXTURE2DARRAY,
         D3D_RETURN_TYPE_FLOAT},
        {"Camera", D3D_SIT_CBUFFER, 2, 1, 0, 0, 0}};
    return container;
}

TEST(shader_container, reads_back_what_was_written) {
    const shader_container container = sample_container();
    const std::vector<std::byte> bytes = write_shader_container(container);
    shader_container read;
    ASSERT_EQ(read_shader_container(bytes, read), S_OK);
    EXPECT_EQ(read, container);
    EXPECT_EQ(read_shader_container(bytes.data(), bytes.size(), read), S_OK);
}

TEST(shader_container, every_truncation_and_any_trailing_byte_is_refused) {
    const std::vector<std::byte> bytes = write_shader_container(sample_container());
    shader_container read;
    // Starts at size 0, so the empty input is covered too. The same output object is reused
    // throughout, which is what lets the last check show that no refusal wrote to it.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        EXPECT_EQ(read_shader_container(std::span(bytes.data(), size), read), E_INVALIDARG)
            << size;
    }
    std::vector<std::byte> longer = bytes;
    longer.push_back(std::byte{0});
    EXPECT_EQ(read_shader_container(longer, read), E_INVALIDARG);
    EXPECT_EQ(read_shader_container(nullptr, 4, read), E_INVALIDARG);
    // A refused read leaves the output as it was.
    EXPECT_EQ(read.entry_point, "");
}

TEST(shader_container, foreign_versions_stages_and_huge_counts_are_refused) {
    const std::vector<std::byte> good = write_shader_container(sample_container());
    struct damage {
        const char* what;
        std::size_t offset;
        std::byte value;
    };
    // The count offset depends on the sample's strings: 12 bytes of header, a 4-byte length and
    // the 6 bytes of "ps_5_0", a 4-byte length and the 2 bytes of "PS", then 3 to reach the
    // count's last byte, 31 in all. Changing either string in the sample moves it.
    const damage cases[] = {
        {"magic", 0, std::byte{'X'}},
        {"version", 4, std::byte{2}},
        {"stage", 8, std::byte{2}},
        // The high byte of the input count: 2^24 elements cannot fit the bytes left.
        {"count", 12 + 4 + 6 + 4 + 2 + 3, std::byte{0x01}},
    };
    for (const auto& c : cases) {
        std::vector<std::byte> bytes = good;
        bytes[c.offset] = c.value;
        shader_container read;
        EXPECT_EQ(read_shader_container(bytes, read), E_INVALIDARG) << c.what;
    }
}

} // namespace
} // namespace win32
