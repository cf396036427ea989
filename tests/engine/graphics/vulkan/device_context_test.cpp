// Device contexts on lavapipe: recording, submitting, render passes and readback.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "engine/graphics/vulkan/native_shader_compiler.h"
#include "engine/graphics/vulkan/native_utility.h"
#include "engine/graphics/vulkan/vulkan_device_context.h"
#include "engine/graphics/vulkan/vulkan_error.h"
#include "engine/graphics/vulkan/vulkan_fence_array.h"
#include "tests/engine/graphics/vulkan/test_shaders.h"
#include "tests/engine/graphics/vulkan/support/vulkan_test_environment.h"

namespace vyre::graphics::vulkan {
namespace {

using ::testing::HasSubstr;

// Counts submits; a present-pending one is submitted without the swap chain's semaphores.
class counting_core : public device_core {
public:
    using device_core::device_core;
    // Counts before forwarding, so a submit that throws is included. The present flag is noted and
    // then replaced by false, because no swap chain stands behind these tests.
    void execute_command_buffer(VkCommandBuffer buffer, VkFence fence, bool present) override {
        ++submits;
        presents += present ? 1 : 0;
        device_core::execute_command_buffer(buffer, fence, false);
    }
    int submits = 0;
    int presents = 0;
};

// Wraps the address of a back-end object in the engine's opaque handle type. The handle owns
// nothing, and the void pointer hides mismatches: the caller has to pair each handle type with the
// right object, such as native_resource with a texture or buffer, and keep that object alive.
template <typename Handle>
Handle handle(void* pointer) {
    Handle result;
    result.pointer = pointer;
    return result;
}

// Members are built in the order they are declared, and each takes references to earlier ones:
// environment to vulkan, core to both, immediate to core. Reordering them would hand out
// references to objects not yet built.
class context_test : public testing::validated_test {
protected:
    explicit context_test(bool secondary = false)
        : environment(vulkan, VK_FORMAT_B8G8R8A8_UNORM, secondary),
          core(vulkan.handles(), environment.owner(), environment.framebuffers(),
               settings(secondary)),
          immediate(core, 20, context_kind::immediate) {}
    ~context_test() override {
        // The GPU may still be using the targets if a test ended early, and Vulkan forbids
        // destroying images in use.
        vkDeviceWaitIdle(vulkan.device());
        for (const auto& target : targets) testing::destroy_target(environment, *target);
    }

    // Static, since it is called from the initialiser list while the object is still being built.
    static device_core_settings settings(bool secondary) {
        device_core_settings result;
        result.uses_secondary_command_buffers = secondary;
        return result;
    }
    // The fixture keeps ownership. The returned pointer stays valid when the vector grows, because
    // the vector moves the unique pointers and not the targets.
    testing::test_target* colour(std::uint32_t width, std::uint32_t height) {
        targets.push_back(testing::make_colour_target(environment, width, height,
                                                      VK_FORMAT_B8G8R8A8_UNORM));
        return targets.back().get();
    }
    testing::test_target* depth(std::uint32_t width, std::uint32_t height) {
        targets.push_back(testing::make_depth_target(environment, width, height));
        return targets.back().get();
    }
    // Expects a list that has been begun. Waiting for the queue lets the caller read pixels back
    // or destroy objects straight afterwards.
    void submit(vulkan_device_context& context) {
        context.finish_command_list();
        context.execute_command_list();
        wait_for_queue(vulkan.handles().queue);
    }

    testing::vulkan_environment vulkan;
    testing::core_environment environment;
    counting_core core;
    vulkan_device_context immediate;
    std::vector<std::unique_ptr<testing::test_target>> targets;
};

// Keeps the fixture's default of no secondary command buffers.
class primary_context_test : public context_test {};

TEST_F(primary_context_test, cleared_target_reads_back_the_clear_colour) {
    testing::test_target* target = colour(4, 4);
    const float clear[4] = {0.2f, 0.4f, 0.6f, 1.0f};
    immediate.begin_command_list();
    // Recorded with no render pass open, so the clear can't depend on a prepared framebuffer.
    immediate.clear_render_target_view(handle<native_render_target_view>(target->view.get()), clear);
    submit(immediate);
    const std::vector<std::uint8_t> pixels = testing::read_pixels(vulkan, target->texture);
    // 4 * 4 pixels of 4 bytes. An assertion, because the loop below indexes by that layout.
    ASSERT_EQ(pixels.size(), 64u);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // Bytes come in blue, green, red, alpha order: 0.6 * 255 = 153 = 0x99 first, then 0.4 as
        // 0x66 and 0.2 as 0x33.
        EXPECT_EQ(pixels[i], 0x99);
        EXPECT_EQ(pixels[i + 1], 0x66);
        EXPECT_EQ(pixels[i + 2], 0x33);
        EXPECT_EQ(pixels[i + 3], 0xFF);
    }
    // The clear also leaves its colour in the view, the value that a clearing render pass uses in
    // the last test below.
    EXPECT_EQ(target->view->clear_colour[1], 0.4f);
}

TEST_F(primary_context_test, ring_wraps_and_every_execute_advances) {
    // The ring has 20 slots, so the last five rounds reuse slots 0 to 4 and the index ends at 25 -
    // 20 = 5. Empty lists are submitted as well, which gives 25 submits.
    for (int i = 0; i < 25; ++i) {
        immediate.begin_command_list();
        immediate.finish_command_list();
        immediate.execute_command_list();
    }
    EXPECT_EQ(immediate.ring_index(), 5);
    EXPECT_EQ(core.submits, 25);
    EXPECT_EQ(core.presents, 0);
}

TEST_F(primary_context_test, an_abandoned_list_does_not_block_its_slot) {
    // A list begun and never executed (an error mid-frame) must leave its fence signalled.
    immediate.set_fence_timeout(1000000);
    // Beginning twice without executing stays on the same slot, as it is the execute that moves
    // the ring on. The second begin thus meets the fence of the abandoned list, and the timeout
    // set above turns an unsignalled fence into an exception rather than an endless wait.
    immediate.begin_command_list();
    EXPECT_NO_THROW(immediate.begin_command_list());
    submit(immediate);
    // The abandoned list never reached the queue.
    EXPECT_EQ(core.submits, 1);
}

TEST_F(primary_context_test, present_pending_only_for_swap_chain_images) {
    testing::test_target* target = colour(4, 4);
    const auto resource = handle<native_resource>(&target->texture);
    immediate.begin_command_list();
    // An ordinary target has nothing to present, so it must end in some layout other than
    // PRESENT_SRC.
    immediate.transition_to_common(resource);
    EXPECT_FALSE(immediate.present_pending());
    EXPECT_NE(target->texture.layout, VK_IMAGE_LAYOUT_PRESENT_SRC_KHR);

    // Plays a swap chain image by flag alone; there is no swap chain.
    target->texture.swapchain_owned = true;
    immediate.transition_to_common(resource);
    EXPECT_TRUE(immediate.present_pending());
    EXPECT_EQ(target->texture.layout, VK_IMAGE_LAYOUT_PRESENT_SRC_KHR);
    // A new list starts with the flag down, so a present noted in an abandoned list can't leak
    // into the next one.
    immediate.begin_command_list();
    EXPECT_FALSE(immediate.present_pending());

    // The image is already tracked as PRESENT_SRC from the earlier call. The flag must go up all
    // the same, or the submit would not count as a present.
    immediate.transition_to_common(resource);
    submit(immediate);
    EXPECT_EQ(core.presents, 1);
    EXPECT_FALSE(immediate.present_pending());
    // Put back before the fixture destroys the target as the ordinary image it is.
    target->texture.swapchain_owned = false;
}

TEST_F(primary_context_test, binding_transitions_name_one_layout_each) {
    testing::test_target* target = colour(4, 4);
    testing::test_target* depth_target = depth(4, 4);
    const auto resource = handle<native_resource>(&target->texture);
    immediate.begin_command_list();
    immediate.transition_for_binding(resource, bind_flags::render_target);
    EXPECT_EQ(target->texture.layout, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL);
    immediate.transition_for_binding(resource, bind_flags::shader_resource);
    EXPECT_EQ(target->texture.layout, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL);
    // A combination names no layout; nothing may move to UNDEFINED.
    immediate.transition_for_binding(resource, 0x28);
    immediate.transition_for_binding(resource, 0);
    // Still the layout from the last single-flag call: 0x28 and 0 were ignored, not refused with
    // an exception.
    EXPECT_EQ(target->texture.layout, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL);
    immediate.transition_for_binding(handle<native_resource>(&depth_target->texture),
                                     bind_flags::depth_stencil);
    EXPECT_EQ(depth_target->texture.layout, VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL);
    // Runs the recorded barriers on the device instead of just checking the tracked layouts.
    submit(immediate);
}

TEST_F(primary_context_test, map_addresses_the_asked_range) {
    const std::vector<std::uint8_t> zeros(256, 0);
    buffer_desc desc;
    desc.byte_size = 256;
    desc.usage = resource_usage::dynamic;
    desc.bind_flags = bind_flags::constant_buffer;
    subresource_data initial;
    initial.data = zeros.data();
    vulkan_buffer buffer = environment.memory().create_buffer(desc, &initial);
    const auto resource = handle<native_resource>(&buffer);

    // The last two arguments are size and offset: 16 bytes from 240, which ends exactly at the
    // buffer's 256.
    const mapped_subresource mapped = immediate.map(resource, 0, map_type::write_discard, 0, 16, 240);
    // The returned pointer already includes the offset, so the write starts at its first byte.
    std::memset(mapped.data, 0xAB, 16);
    immediate.unmap(resource, 0);
    const mapped_subresource whole = immediate.map(resource, 0, map_type::read, 0, 256, 0);
    const auto* bytes = static_cast<const std::uint8_t*>(whole.data);
    // Had the offset been lost, the 0xAB bytes would sit at the front. The zeros also show that
    // this write_discard mapping kept the rest of the contents.
    EXPECT_TRUE(std::all_of(bytes, bytes + 240, [](auto b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(bytes + 240, bytes + 256, [](auto b) { return b == 0xAB; }));
    immediate.unmap(resource, 0);

    // 250 + 16 = 266 runs past the 256 bytes. The throw leaves nothing mapped that would need an
    // unmap.
    EXPECT_THROW(immediate.map(resource, 0, map_type::write, 0, 16, 250), vulkan_error);
    // The buffer isn't among the fixture's targets, so the test has to destroy it itself.
    environment.memory().destroy_buffer(buffer);
}

TEST_F(primary_context_test, render_pass_needs_a_prepared_framebuffer) {
    testing::test_target* target = colour(4, 4);
    immediate.state.use_one_render_target();
    // The pass takes its attachments from the context's state, so the slot must be filled before
    // begin_render_pass.
    immediate.state.render_targets[0] = handle<native_render_target_view>(target->view.get());
    immediate.begin_command_list();
    try {
        // Beginning a pass looks its framebuffer up and does not create one. Whoever binds new
        // views has to call prepare first.
        immediate.begin_render_pass(false);
        FAIL() << "a render pass began";
    } catch (const vulkan_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("No framebuffer prepared"));
    }
    environment.framebuffers().prepare(target->view.get(), nullptr);
    // Moves the image to its attachment layout before the pass opens. The list that saw the failed
    // begin is still recording and is simply continued.
    immediate.transition_for_binding(handle<native_resource>(&target->texture),
                                     bind_flags::render_target);
    immediate.begin_render_pass(false);
    EXPECT_TRUE(immediate.in_render_pass());
    immediate.end_render_pass();
    EXPECT_FALSE(immediate.in_render_pass());
    submit(immediate);
}

class vulkan_fences : public testing::validated_test {
protected:
    testing::vulkan_environment vulkan;
};

TEST_F(vulkan_fences, timeouts_throw_and_the_array_rotates) {
    const VkFence fence = create_fence(vulkan.device());
    // The reset makes sure that the fence is unsignalled, and as nothing is submitted with it, the
    // wait can end only by timeout.
    VYRE_VK_CHECK(vkResetFences(vulkan.device(), 1, &fence));
    try {
        wait_for_fence(vulkan.device(), fence, 1000);
        FAIL() << "an unsignalled fence was waited for";
    } catch (const vulkan_error& error) {
        // 2 is VK_TIMEOUT. It isn't negative, so the check has to refuse more than Vulkan's error
        // codes.
        EXPECT_THAT(error.what(), HasSubstr("Vulkan call failed [2]."));
    }
    vkDestroyFence(vulkan.device(), fence, nullptr);

    vulkan_fence_array fences;
    fences.initialize(vulkan.device(), 3);
    EXPECT_EQ(fences.current_index(), 0);
    // Hands out the current fence and moves the index on, here from 0 to 1.
    const VkFence first = fences.enqueue();
    // Waits on the fence now current, number 1. It has not been handed out yet and is still
    // signalled, so the call returns.
    fences.wait();
    const VkFence second = fences.enqueue();
    fences.enqueue();
    EXPECT_NE(first, second);
    // Three calls on three fences bring the index back to 0.
    EXPECT_EQ(fences.current_index(), 0);
    // The first fence was reset and never submitted.
    EXPECT_THROW(fences.wait(1000), vulkan_error);
    // The array reuses its fences, and the failed wait did not move the index.
    EXPECT_EQ(fences.enqueue(), first);
}

// Runs the same fixture with secondary command buffers switched on.
class secondary_context_test : public context_test {
protected:
    secondary_context_test() : context_test(true) {}

    // Builds a complete pipeline for one flat colour; the macro name, such as "RED", picks the
    // fragment shader variant. The caller must pass the result to destroy() before the fixture
    // ends, since the unique pointer frees the struct but not the Vulkan objects in it.
    std::unique_ptr<vulkan_shading_program> program(const char* colour_macro) {
        if (!compiler) compiler = std::make_unique<native_shader_compiler>(vulkan.device());
        auto result = std::make_unique<vulkan_shading_program>();
        const VkShaderModule vertex = compiler->create_shader(
            testing::fullscreen_vertex_text, "VS", VK_SHADER_STAGE_VERTEX_BIT);
        const VkShaderModule fragment = compiler->create_shader(
            testing::colour_fragment_text, colour_macro, VK_SHADER_STAGE_FRAGMENT_BIT);
        result->pipeline_layout = create_pipeline_layout(vulkan.device(), {});
        // Borrowed from the environment, so destroy() leaves it alone.
        result->render_pass = environment.passes().colour;
        // Empty because the tests draw without vertex buffers. The description keeps just a
        // pointer to it, so it has to live until create_pipeline returns.
        const input_layout_desc layout;
        pipeline_description description;
        description.layout = result->pipeline_layout;
        description.render_pass = result->render_pass;
        description.vertex_shader = vertex;
        description.fragment_shader = fragment;
        description.input_layout = &layout;
        description.colour_target = true;
        result->pipeline = create_pipeline(vulkan.device(), VK_NULL_HANDLE, description);
        // Vulkan lets shader modules go as soon as the pipeline has been created.
        vkDestroyShaderModule(vulkan.device(), vertex, nullptr);
        vkDestroyShaderModule(vulkan.device(), fragment, nullptr);
        return result;
    }
    void destroy(vulkan_shading_program& p) {
        vkDestroyPipeline(vulkan.device(), p.pipeline, nullptr);
        vkDestroyPipelineLayout(vulkan.device(), p.pipeline_layout, nullptr);
    }

    std::unique_ptr<native_shader_compiler> compiler;
};

TEST_F(secondary_context_test, secondary_ring_must_outlast_the_frames_in_flight) {
    // Three slots are refused for a secondary context and accepted for a primary one. A secondary
    // list isn't submitted on its own, so no submit of its own can tell when a slot is free again,
    // and the ring's length has to make up for that.
    EXPECT_THROW(vulkan_device_context(core, 3, context_kind::deferred_secondary), vulkan_error);
    vulkan_device_context primary(core, 3, context_kind::deferred_primary);
    EXPECT_FALSE(primary.is_secondary());
}

TEST_F(secondary_context_test, secondary_lists_never_submit) {
    vulkan_device_context context(core, 5, context_kind::deferred_secondary);
    ASSERT_TRUE(context.is_secondary());
    // Outside a render pass it inherits none, but still gets inheritance information.
    context.begin_command_list();
    context.finish_command_list();
    context.execute_command_list();
    // Executing a secondary list just moves its ring on. The commands reach the queue when a
    // primary list takes them in.
    EXPECT_EQ(context.ring_index(), 1);
    EXPECT_EQ(core.submits, 0);
}

TEST_F(secondary_context_test, two_threads_draw_one_half_each) {
    testing::test_target* target = colour(8, 4);
    environment.framebuffers().prepare(target->view.get(), nullptr);
    const auto red = program("RED");
    const auto green = program("GREEN");
    // Each half is 4 by 4 pixels, split at x = 4. The first braces hold the viewport with its
    // depth range, the second the scissor's offset and extent.
    const vulkan_viewport left{{0, 0, 4, 4, 0, 1}, {{0, 0}, {4, 4}}};
    const vulkan_viewport right{{4, 0, 4, 4, 0, 1}, {{4, 0}, {4, 4}}};

    const float black[4] = {0, 0, 0, 1};
    immediate.begin_command_list();
    // The clear comes before the pass, because a pass begun for secondary lists may contain
    // nothing but their execution.
    immediate.clear_render_target_view(handle<native_render_target_view>(target->view.get()), black);
    immediate.state.use_one_render_target();
    immediate.state.render_targets[0] = handle<native_render_target_view>(target->view.get());
    // True announces that the contents come from secondary lists; the other tests pass false and
    // record inline.
    immediate.begin_render_pass(true);

    // One context for each thread: Vulkan forbids recording from the same command pool on two
    // threads at once.
    vulkan_device_context first(core, 5, context_kind::deferred_secondary);
    vulkan_device_context second(core, 5, context_kind::deferred_secondary);
    const auto record = [](vulkan_device_context& context, vulkan_shading_program& program,
                           const vulkan_viewport& viewport) {
        context.begin_command_list();
        // Secondary command buffers inherit neither pipeline nor viewport from the primary, so
        // each list has to set its own.
        context.state.program = handle<native_shading_program>(&program);
        context.set_viewport(handle<native_viewport>(const_cast<vulkan_viewport*>(&viewport)));
        context.apply_pipeline_state();
        // Three vertices form the single triangle that fills the viewport.
        context.draw(3, 0);
        context.finish_command_list();
    };
    std::thread one([&] { record(first, *red, left); });
    std::thread two([&] { record(second, *green, right); });
    // Both recordings must be finished before their command buffers are read and executed.
    one.join();
    two.join();
    // Fetched before execute_command_list, which moves each ring on to its next slot.
    const graphics::native_command_buffer lists[2] = {first.native_command_buffer(),
                                                      second.native_command_buffer()};
    first.execute_command_list();
    second.execute_command_list();
    immediate.execute_secondary_command_lists(2, lists);
    immediate.end_render_pass();
    submit(immediate);

    const std::vector<std::uint8_t> pixels = testing::read_pixels(vulkan, target->texture);
    for (std::size_t y = 0; y < 4; ++y) {
        for (std::size_t x = 0; x < 8; ++x) {
            const std::uint8_t* pixel = &pixels[(y * 8 + x) * 4];
            // B8G8R8A8: red is the third byte.
            const std::uint32_t expected = x < 4 ? 0xFFFF0000u : 0xFF00FF00u;
            // Builds the value from the lowest byte up, so opaque red reads 0xFFFF0000. The alpha
            // byte is widened first, since shifting 255 by 24 bits would overflow a signed int.
            const std::uint32_t actual = pixel[0] | pixel[1] << 8 | pixel[2] << 16 |
                                         std::uint32_t{pixel[3]} << 24;
            EXPECT_EQ(actual, expected) << x << "," << y;
        }
    }
    // Both secondary lists travel inside the primary one, so there is a single submit.
    EXPECT_EQ(core.submits, 1);
    // submit() waited for the queue, so the GPU no longer uses the pipelines.
    destroy(*red);
    destroy(*green);
}

TEST_F(secondary_context_test, clearing_passes_get_the_stored_values_with_inline_contents) {
    testing::test_target* target = colour(4, 4);
    testing::test_target* depth_target = depth(4, 4);
    // One framebuffer with colour alone and one with depth alone, matching the two passes below.
    environment.framebuffers().prepare(target->view.get(), nullptr);
    environment.framebuffers().prepare(nullptr, depth_target->view.get());
    // What a secondary context's clear leaves behind: a stored value, no clear command.
    target->view->clear_colour = {0.2f, 0.4f, 0.6f, 1.0f};
    depth_target->view->clear_depth = 0.25f;

    immediate.begin_command_list();
    // The layouts are set before either pass opens; the stored values are then applied by the
    // passes themselves.
    immediate.transition_for_binding(handle<native_resource>(&target->texture),
                                     bind_flags::render_target);
    immediate.transition_for_binding(handle<native_resource>(&depth_target->texture),
                                     bind_flags::depth_stencil);
    immediate.state.use_one_render_target();
    immediate.state.render_targets[0] = handle<native_render_target_view>(target->view.get());
    // Nothing is drawn or cleared by command, so the pixels read back can come only from the pass
    // starting with the view's stored colour.
    immediate.begin_render_pass(false);
    immediate.end_render_pass();
    // Empties the colour slot, so the second pass finds the depth-only framebuffer.
    immediate.state.render_targets[0] = {};
    immediate.state.depth_stencil_view =
        handle<native_depth_stencil_view>(depth_target->view.get());
    immediate.begin_render_pass(false);
    immediate.end_render_pass();
    submit(immediate);

    const std::vector<std::uint8_t> colour_pixels = testing::read_pixels(vulkan, target->texture);
    EXPECT_EQ(colour_pixels[0], 0x99);
    EXPECT_EQ(colour_pixels[1], 0x66);
    EXPECT_EQ(colour_pixels[2], 0x33);
    EXPECT_EQ(colour_pixels[3], 0xFF);
    const std::vector<std::uint8_t> depth_pixels =
        testing::read_pixels(vulkan, depth_target->texture);
    // Depth is read as 16-bit values. 0.25 * 65535 = 16383.75, and the tolerance of 1 admits
    // rounding either way.
    std::uint16_t value = 0;
    std::memcpy(&value, depth_pixels.data(), 2);
    EXPECT_NEAR(value, 0.25 * 65535, 1.0);
}

} // namespace
} // namespace vyre::graphics::vulkan
