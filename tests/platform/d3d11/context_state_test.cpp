/*
 * Tests what the immediate context does with bound state: the references it holds, the ranges and
 * windows it accepts, and the conflict between reading and writing one texture. Most checks read
 * an object's reference count, since a bound object has one reference more than its owner's. That
 * tells a bind that took effect from one that was dropped, and the messages then give the reason.
 */
#include <gtest/gtest.h>

#include "tests/platform/d3d11/layer_fixture.h"

namespace win32 {
namespace {

using testing::d3d11_layer_test;

class context_state : public d3d11_layer_test {
protected:
    void SetUp() override {
        d3d11_layer_test::SetUp();
        // Needs the immediate context, which the base class has set up by now.
        d3d11_test::enable_call_log(m_immediate.get(), true);
    }
    std::vector<std::string> calls() { return d3d11_test::take_call_log(m_immediate.get()); }
    // What one bound object's references are: one for each holder.
    static ULONG references(IUnknown* object) {
        // Release returns the count it leaves, which is the count from before the AddRef, so
        // asking changes nothing.
        object->AddRef();
        return object->Release();
    }
};

TEST_F(context_state, the_state_holds_a_reference_until_it_is_cleared) {
    const auto constants = buffer(256, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER);
    ID3D11Buffer* list[] = {constants.get()};
    m_immediate->PSSetConstantBuffers(0, 1, list);
    // One reference for the test's own com_ptr and one for the slot.
    EXPECT_EQ(references(constants.get()), 2u);
    m_immediate->PSSetConstantBuffers(0, 1, list);
    EXPECT_EQ(references(constants.get()), 2u) << "a redundant bind adds nothing";
    m_immediate->ClearState();
    EXPECT_EQ(references(constants.get()), 1u);
    // The redundant bind still appears in the call log although it changed no count.
    EXPECT_EQ(calls(), (std::vector<std::string>{"PSSetConstantBuffers(0, 1)",
                                                 "PSSetConstantBuffers(0, 1)", "ClearState"}));
}

TEST_F(context_state, calls_out_of_range_are_dropped_with_a_message) {
    const auto constants = buffer(256, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER);
    ID3D11Buffer* list[] = {constants.get(), constants.get()};
    // There are 14 slots, 0 to 13, and this asks for 13 and 14. The whole call is dropped: slot 13
    // is not filled either, so the count stays at 1.
    m_immediate->VSSetConstantBuffers(13, 2, list);
    EXPECT_EQ(references(constants.get()), 1u);
    ID3D11ShaderResourceView* views[1] = {};
    // Slot 128 is the first past the end, as is sampler slot 16 below; 17 viewports are one more
    // than the limit.
    m_immediate->PSSetShaderResources(128, 1, views);
    ID3D11SamplerState* samplers[1] = {};
    m_immediate->PSSetSamplers(16, 1, samplers);
    D3D11_VIEWPORT viewports[17] = {};
    m_immediate->RSSetViewports(17, viewports);
    const auto vertices = buffer(64, D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER);
    // The buffer was made for vertices and lacks the index buffer flag.
    m_immediate->IASetIndexBuffer(vertices.get(), DXGI_FORMAT_R16_UINT, 0);
    EXPECT_EQ(take_messages(), (std::vector<std::string>{
                                   "DEVICE_SETCONSTANTBUFFERS_INVALIDRANGE",
                                   "DEVICE_PSSETSHADERRESOURCES_INVALIDRANGE",
                                   "DEVICE_PSSETSAMPLERS_INVALIDRANGE",
                                   "DEVICE_RSSETVIEWPORTS_TOO_MANY_VIEWPORTS",
                                   "DEVICE_IASETINDEXBUFFER_INVALID"}));
}

TEST_F(context_state, constant_windows_are_multiples_of_16_constants_up_to_4096) {
    const auto ring = buffer(1 << 20, D3D11_USAGE_DYNAMIC, D3D11_BIND_CONSTANT_BUFFER);
    ID3D11Buffer* list[] = {ring.get()};
    // Both numbers must be multiples of 16, and the count at most 4096. 4112 is 16 * 257, so it
    // breaks just the upper limit, while 8 and 24 break just the multiple.
    const struct {
        UINT first;
        UINT count;
        bool taken;
    } cases[] = {{0, 16, true}, {16, 4096, true}, {8, 16, false}, {0, 24, false}, {0, 4112, false}};
    for (const auto& c : cases) {
        m_immediate->PSSetConstantBuffers1(0, 1, list, &c.first, &c.count);
        const std::vector<std::string> messages = take_messages();
        EXPECT_EQ(messages.empty(), c.taken) << c.first << " " << c.count;
    }
    // A window past the buffer's end is legal: the shader sees what is there.
    const UINT first = (1 << 16) - 16;
    // The buffer's 1 << 20 bytes are 65536 constants of 16 bytes. The window starts at 65520, so
    // 16 of the 4096 constants asked for exist.
    const UINT count = 4096;
    m_immediate->PSSetConstantBuffers1(0, 1, list, &first, &count);
    EXPECT_TRUE(take_messages().empty());
    const auto vertices = buffer(64, D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER);
    ID3D11Buffer* wrong[] = {vertices.get()};
    m_immediate->VSSetConstantBuffers(0, 1, wrong);
    EXPECT_EQ(take_messages(), std::vector<std::string>{"DEVICE_SETCONSTANTBUFFERS_INVALIDBUFFER"});
    EXPECT_EQ(references(vertices.get()), 1u) << "null is bound instead";
}

TEST_F(context_state, a_resource_bound_for_output_cannot_be_read) {
    // Carries both bind flags, so one texture can have a view for output and a view for reading.
    const auto target = texture(16, 16, 28, D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE);
    com_ptr<ID3D11RenderTargetView> rtv;
    com_ptr<ID3D11ShaderResourceView> srv;
    ASSERT_EQ(m_device->CreateRenderTargetView(target.get(), nullptr, rtv.receive()), S_OK);
    ASSERT_EQ(m_device->CreateShaderResourceView(target.get(), nullptr, srv.receive()), S_OK);
    ID3D11ShaderResourceView* views[] = {srv.get()};
    m_immediate->PSSetShaderResources(0, 1, views);
    EXPECT_EQ(references(srv.get()), 2u);
    // Binding the target unbinds the view of the same texture.
    ID3D11RenderTargetView* targets[] = {rtv.get()};
    // Output wins over reading: the slot gives up its reference to the view, and the count falls
    // from 2 to 1.
    m_immediate->OMSetRenderTargets(1, targets, nullptr);
    EXPECT_EQ(references(srv.get()), 1u);
    // And the view is not bound while the target is.
    m_immediate->PSSetShaderResources(0, 1, views);
    // Still 1, so the read slot stayed empty. The two messages tell the cases apart: the first
    // comes from binding the target, the second from binding the view.
    EXPECT_EQ(references(srv.get()), 1u);
    EXPECT_EQ(take_messages(), (std::vector<std::string>{"DEVICE_OMSETRENDERTARGETS_HAZARD",
                                                         "DEVICE_PSSETSHADERRESOURCES_HAZARD"}));
}

} // namespace
} // namespace win32
