/*
 * Draws on the immediate context of a debug-tier device and checks which messages the bound state
 * raises. SetUp makes one matching set of shaders, buffers, views and samplers, and bind_all puts
 * that set on the context, so a test can spoil a single binding, draw, and read the resulting ids
 * through take_messages. Two further tests bind nothing: one turns the debug checks off, the other
 * lets two threads draw on one context. Both use the draws_executed counter to tell whether a draw
 * was carried out.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "tests/platform/d3d11/layer_fixture.h"

namespace win32 {
namespace {

using testing::d3d11_layer_test;

// The register numbers are the slots that bind_all fills and the cases spoil: VS reads b0, PS
// reads b1, t0, t1, s0 and s1. World takes 64 bytes and Colour 16, which decides when a constant
// buffer is too small.
constexpr const char* texts = R"text(
cbuffer Object : register(b0) { float4x4 World; };
cbuffer Light : register(b1) { float4 Colour; };
Texture2D Picture : register(t0);
Texture2DArray<float> Shadows : register(t1);
SamplerState Linear : register(s0);
SamplerComparisonState Compare : register(s1);
struct Output { float4 Position : SV_Position; float2 Uv : TexCoord; };
Output VS(float3 position : Position, float2 uv : TexCoord)
{
    Output o;
    o.Position = mul(World, float4(position, 1.0));
    o.Uv = uv;
    return o;
}
float4 PS(Output input) : SV_Target
{
    float shadow = Shadows.SampleCmpLevelZero(Compare, float3(input.Uv, 0), 0.5);
    return Picture.Sample(Linear, input.Uv) * Colour * shadow;
}
)text";

// Everything the two shaders read, bound correctly; each case then breaks one piece.
class draw_checks : public d3d11_layer_test {
protected:
    // The base SetUp has to run first, because it creates m_device, on which everything below is
    // made.
    void SetUp() override {
        d3d11_layer_test::SetUp();
        m_vertex = vertex_shader(texts, "VS");
        m_pixel = pixel_shader(texts, "PS");
        // vertex_shader drops its bytecode once the shader exists, while an input layout is
        // checked against the shader's input signature, so the same entry is compiled again here.
        const com_ptr<ID3DBlob> code = compile(texts, "VS", "vs_5_0");
        // The texture coordinate starts at byte 12, right behind the three floats of the position,
        // and its two floats end at byte 20, the stride given in bind_all.
        const D3D11_INPUT_ELEMENT_DESC elements[] = {{"POSITION", 0, 6, 0, 0, 0, 0},
                                                     {"TEXCOORD", 0, 16, 0, 12, 0, 0}};
        ASSERT_EQ(m_device->CreateInputLayout(elements, 2, code->GetBufferPointer(),
                                              code->GetBufferSize(), m_layout.receive()),
                  S_OK);
        m_vertices = buffer(20 * 3, D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER);
        // Twelve bytes hold six 16-bit indices, exactly what DrawIndexed(6, 0, 0) reads. A larger
        // buffer would hide the range error that a start at index 1 must give.
        m_indices = buffer(12, D3D11_USAGE_DEFAULT, D3D11_BIND_INDEX_BUFFER);
        m_constants = buffer(256, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER);
        // Sixteen bytes are enough for Colour but not for the 64-byte World, so this buffer is a
        // fault in vertex slot 0 and would not be one in pixel slot 1.
        m_small = buffer(16, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER);
        m_picture = view_of(texture(4, 4, 28, D3D11_BIND_SHADER_RESOURCE), false);
        // The two slices match the array size that view_of asks for when its flag is true.
        m_shadows = view_of(texture(4, 4, 53, D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_DEPTH_STENCIL, 2), true);
        m_linear = sampler(0x15);
        m_compare = sampler(0x94);
    }
    // The members are dropped before the base TearDown, which releases the device and then counts
    // the objects still alive; held any longer, they would be reported there.
    void TearDown() override {
        m_vertex.reset();
        m_pixel.reset();
        m_layout.reset();
        m_vertices.reset();
        m_indices.reset();
        m_constants.reset();
        m_small.reset();
        m_picture.reset();
        m_shadows.reset();
        m_linear.reset();
        m_compare.reset();
        d3d11_layer_test::TearDown();
    }

    com_ptr<ID3D11ShaderResourceView> view_of(const com_ptr<ID3D11Texture2D>& t, bool array) {
        D3D11_SHADER_RESOURCE_VIEW_DESC desc{};
        desc.Format = array ? 56 : 28;
        desc.ViewDimension = array ? D3D_SRV_DIMENSION_TEXTURE2DARRAY : D3D_SRV_DIMENSION_TEXTURE2D;
        // Both kinds of view are filled through Texture2DArray. It shares a union with Texture2D,
        // whose first mip and mip count lie in the same places, so a plain view reads {0, 1} and
        // has no use for the slice fields.
        desc.Texture2DArray = {0, 1, 0, array ? 2u : 1u};
        com_ptr<ID3D11ShaderResourceView> view;
        EXPECT_EQ(m_device->CreateShaderResourceView(t.get(), &desc, view.receive()), S_OK);
        return view;
    }
    com_ptr<ID3D11SamplerState> sampler(D3D11_FILTER filter) {
        const D3D11_SAMPLER_DESC desc{filter, 3, 3, 3, 0, 1, D3D11_COMPARISON_LESS, {}, 0, 1000};
        com_ptr<ID3D11SamplerState> result;
        EXPECT_EQ(m_device->CreateSamplerState(&desc, result.receive()), S_OK);
        return result;
    }
    // Sets every slot the two shaders read, so it also repairs whatever an earlier case spoiled.
    void bind_all() {
        m_immediate->VSSetShader(m_vertex.get(), nullptr, 0);
        m_immediate->PSSetShader(m_pixel.get(), nullptr, 0);
        m_immediate->IASetInputLayout(m_layout.get());
        ID3D11Buffer* vertices[] = {m_vertices.get()};
        const UINT stride = 20;
        const UINT offset = 0;
        m_immediate->IASetVertexBuffers(0, 1, vertices, &stride, &offset);
        m_immediate->IASetIndexBuffer(m_indices.get(), DXGI_FORMAT_R16_UINT, 0);
        // One 256-byte buffer stands in vertex slot 0 and in both pixel slots, so mapping it
        // affects both stages. PS reads slot 1 alone.
        ID3D11Buffer* constants[] = {m_constants.get(), m_constants.get()};
        m_immediate->VSSetConstantBuffers(0, 1, constants);
        m_immediate->PSSetConstantBuffers(0, 2, constants);
        ID3D11ShaderResourceView* views[] = {m_picture.get(), m_shadows.get()};
        m_immediate->PSSetShaderResources(0, 2, views);
        ID3D11SamplerState* samplers[] = {m_linear.get(), m_compare.get()};
        m_immediate->PSSetSamplers(0, 2, samplers);
    }

    com_ptr<ID3D11VertexShader> m_vertex;
    com_ptr<ID3D11PixelShader> m_pixel;
    com_ptr<ID3D11InputLayout> m_layout;
    com_ptr<ID3D11Buffer> m_vertices;
    com_ptr<ID3D11Buffer> m_indices;
    com_ptr<ID3D11Buffer> m_constants;
    com_ptr<ID3D11Buffer> m_small;
    com_ptr<ID3D11ShaderResourceView> m_picture;
    com_ptr<ID3D11ShaderResourceView> m_shadows;
    com_ptr<ID3D11SamplerState> m_linear;
    com_ptr<ID3D11SamplerState> m_compare;
};

// The first case leaves the state whole and expects no message; the others spoil one binding each.
// Comparing the full set of ids also catches a check that fires for a binding that is still right.
TEST_F(draw_checks, a_fully_bound_draw_passes_and_each_broken_piece_is_named) {
    const struct {
        const char* id;
        std::function<void()> damage;
    } cases[] = {
        {"", [] {}},
        {"DEVICE_DRAW_VERTEX_SHADER_NOT_SET",
         [this] { m_immediate->VSSetShader(nullptr, nullptr, 0); }},
        {"DEVICE_SHADER_LINKAGE_SEMANTICNAME_NOT_FOUND",
         [this] { m_immediate->IASetInputLayout(nullptr); }},
        {"DEVICE_DRAW_VERTEX_BUFFER_NOT_SET",
         [this] { m_immediate->IASetVertexBuffers(0, 1, nullptr, nullptr, nullptr); }},
        {"DEVICE_DRAW_CONSTANT_BUFFER_NOT_SET",
         [this] {
             ID3D11Buffer* none[] = {nullptr};
             m_immediate->PSSetConstantBuffers(1, 1, none);
         }},
        {"DEVICE_DRAW_CONSTANT_BUFFER_TOO_SMALL",
         [this] {
             ID3D11Buffer* small[] = {m_small.get()};
             m_immediate->VSSetConstantBuffers(0, 1, small);
         }},
        {"DEVICE_DRAW_SHADERRESOURCEVIEW_NOT_SET",
         [this] {
             ID3D11ShaderResourceView* none[] = {nullptr};
             m_immediate->PSSetShaderResources(0, 1, none);
         }},
        {"DEVICE_DRAW_VIEW_DIMENSION_MISMATCH",
         [this] {
             // Shadows is declared as an array in t1, so the plain 2D view has the wrong dimension
             // there although a view is bound.
             ID3D11ShaderResourceView* swapped[] = {m_picture.get()};
             m_immediate->PSSetShaderResources(1, 1, swapped);
         }},
        {"DEVICE_DRAW_SAMPLER_MISMATCH",
         [this] {
             ID3D11SamplerState* plain[] = {m_linear.get()};
             m_immediate->PSSetSamplers(1, 1, plain);
         }},
        {"DEVICE_DRAW_SAMPLER_NOT_SET",
         [this] {
             ID3D11SamplerState* none[] = {nullptr};
             m_immediate->PSSetSamplers(0, 1, none);
         }},
        {"DEVICE_DRAW_BOUND_RESOURCE_MAPPED",
         [this] {
             D3D11_MAPPED_SUBRESOURCE mapped{};
             // The buffer stays mapped while the draw runs; the Unmap in the loop ends the
             // mapping.
             m_immediate->Map(m_constants.get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped);
         }},
    };
    for (const auto& c : cases) {
        bind_all();
        c.damage();
        m_immediate->DrawIndexed(6, 0, 0);
        // Has to follow the draw, since unmapping earlier would take away the very fault the
        // mapping case sets up.
        m_immediate->Unmap(m_constants.get(), 0);
        m_immediate->ClearState();
        // One message per input or slot; unmapping what was not mapped is one of its own.
        std::set<std::string> draw_ids;
        for (const auto& id : take_messages()) {
            if (id != "DEVICE_UNMAP_NOTMAPPED") draw_ids.insert(id);
        }
        const std::set<std::string> expected =
            *c.id == '\0' ? std::set<std::string>{} : std::set<std::string>{c.id};
        EXPECT_EQ(draw_ids, expected) << c.id;
    }
}

// Two equal draws on the same broken bindings give one message, not two, because the result of the
// state check is kept until a binding changes.
TEST_F(draw_checks, state_is_checked_again_only_after_it_changed) {
    bind_all();
    ID3D11SamplerState* none[] = {nullptr};
    m_immediate->PSSetSamplers(0, 1, none);
    m_immediate->DrawIndexed(6, 0, 0);
    m_immediate->DrawIndexed(6, 0, 0);
    EXPECT_EQ(take_messages().size(), 1u);
    // The index range is the draw's own, checked every time.
    bind_all();
    // Six indices from index 1 end at index 7, which is byte 14 of a 12-byte buffer.
    m_immediate->DrawIndexed(6, 1, 0);
    m_immediate->DrawIndexed(6, 1, 0);
    EXPECT_EQ(take_messages(), (std::vector<std::string>{"DEVICE_DRAW_INDEX_BUFFER_TOO_SMALL",
                                                         "DEVICE_DRAW_INDEX_BUFFER_TOO_SMALL"}));
}

// Nothing is bound, so the debug tier would have something to report; without it the draw is
// silent and still counts as executed.
TEST_F(draw_checks, are_off_without_the_debug_tier) {
    m_observer->force_debug(false);
    m_immediate->Draw(3, 0);
    EXPECT_TRUE(take_messages().empty());
    EXPECT_EQ(d3d11_test::counters(m_immediate.get()).draws_executed, 1u);
}

TEST_F(draw_checks, two_threads_inside_one_context_are_reported_and_the_second_call_dropped) {
    // The first thread stays inside Draw until the second has tried to enter.
    std::mutex mutex;
    std::condition_variable reported;
    bool second_done = false;
    bool first_inside = false;
    // The hook runs inside a guarded context call. The first caller marks itself as inside and
    // waits, which releases the mutex; a later caller sees the flag and returns at once, so it
    // cannot block the test.
    d3d11_test::set_guarded_call_hook(m_immediate.get(), [&] {
        std::unique_lock lock(mutex);
        if (first_inside) return;
        first_inside = true;
        reported.notify_all();
        reported.wait(lock, [&] { return second_done; });
    });
    std::thread first([&] { m_immediate->Draw(3, 0); });
    {
        std::unique_lock lock(mutex);
        // The predicate covers the case where the first thread has already signalled before this
        // wait begins.
        reported.wait(lock, [&] { return first_inside; });
    }
    m_immediate->Draw(3, 0);
    {
        std::lock_guard lock(mutex);
        second_done = true;
    }
    reported.notify_all();
    first.join();
    // The hook refers to locals of this test, and the context outlives them, so it is removed
    // before they go out of scope.
    d3d11_test::set_guarded_call_hook(m_immediate.get(), {});
    const auto ids = take_messages();
    ASSERT_FALSE(ids.empty());
    // Only the first id is compared, because the parked draw has nothing bound and may add
    // messages of its own after it resumes.
    EXPECT_EQ(ids.front(), "CORRUPTED_MULTITHREADING");
    EXPECT_EQ(d3d11_test::counters(m_immediate.get()).draws_executed, 1u);
}

} // namespace
} // namespace win32
