/*
 * Plays a small generated scene through the timeline player on a recording device and checks frame
 * counts, samples, frame rate, the monitoring text and load errors. The fixture writes the asset,
 * timeline and scene files and fills the registry; a test then makes a player, loads it, and plays
 * it or updates and draws by hand. Time is scripted twice: frame times are passed to update(),
 * while sample timestamps come from a clock in the fixture. The GPU index is shared state that the
 * play loop moves on after every draw.
 */
#include "engine/ui/timeline_player.h"

#include <boost/date_time/posix_time/posix_time.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/concurrent/concurrency_tools.h"
#include "engine/concurrent/thread_data.h"
#include "engine/core/exceptions.h"
#include "engine/core/globals.h"
#include "engine/core/progress_report.h"
#include "engine/core/symbol_table.h"
#include "engine/graphics/platform.h"
#include "engine/graphics/texture.h"
#include "engine/graphics/rendering/scene.h"
#include "engine/graphics/texture_loader.h"
#include "engine/graphics/threading_config.h"
#include "engine/graphics/tools/multi_gpu_info.h"
#include "engine/graphics/viewport.h"
#include "engine/scenestore/scene_generator.h"
#include "engine/scenestore/scene_writer.h"
#include "tests/engine/graphics/texture_test_device.h"
#include "tests/support/scratch_dir.h"

namespace vyre::ui {
namespace {

using ::testing::HasSubstr;

// Gives a 2 by 2 texture with a new handle for whatever path is asked, so no image has to exist on
// disk. The owner must be a recording_device, because the cast below is unchecked.
std::shared_ptr<graphics::texture> fake_texture(graphics::device& owner, const std::filesystem::path&, std::uint32_t,
                                                int) {
    auto& recording = static_cast<graphics::testing::recording_device&>(owner);
    const graphics::texture_desc desc{2, 2, 1, 1, 1, 28, 1, 0, graphics::resource_usage::default_usage,
                                      graphics::bind_flags::shader_resource, 0};
    return std::make_shared<graphics::texture>(owner, graphics::native_texture{recording.next_handle()}, desc);
}

// The keys go in just before the closing braces, so they must bring their own indentation and
// final line feed.
std::string timeline_text(const std::string& keys) {
    return "timeline_sequence {\n    fps 30\n    scene_sequence {\n        scene scene.vscs\n"
           "        camera scene.camera\n" +
           keys + "    }\n}\n";
}

// A player on the recording device, with no HUD and a local clock that moves on 1 ms
// per sample, over a generated scene of two groups of four greebles.
class timeline_player_test : public ::testing::Test {
protected:
    timeline_player_test() {
        concurrent::thread_data::get_or_create();
        tools = std::make_unique<graphics::concurrency_tools>(1);
        // The registry is given addresses of fixture members, so these must stay alive as long as
        // a player uses them.
        registry.set(&symbols);
        registry.set(&platform);
        registry.set(&ring_size);
        registry.set(&threading);
        registry.set(tools.get());
        registry.set<graphics::device>(&device);
        registry.set(&loader);
        // The description names an image that is not written, which works because fake_texture
        // ignores the path.
        data.write("images/draw_call/randomcolor.vyreasset", "texture { file \"randomcolor.dds\" }\n");
        data.write("timelines/draw_call_test.txt", timeline_text("        duration_in_frames 60\n"));
        scenestore::greeble_scene_config config;
        config.groups = 2;
        config.quads_per_group = 4;
        scenestore::write_scene_file((data / "scene.vscs").wstring(), *scenestore::generate_greeble_scene(config).content);
    }
    ~timeline_player_test() override {
        // The reverse of the constructor's order: the tools go while this thread's data still
        // exists.
        tools.reset();
        concurrent::thread_data::destroy_current();
    }

    // Replaces the GPU information that an earlier player was built with, so use one player at a
    // time. The default cap of -1 lets the timeline play to its end.
    std::unique_ptr<timeline_player> make_player(int gpu_count = 1, int cap = -1) {
        gpus = std::make_unique<graphics::tools::multi_gpu_info>(gpu_count);
        registry.set(gpus.get());
        timeline_player_seams seams;
        seams.local_time = [this] {
            // The clock moves before it is read, so the first sample is stamped 08:00:00.001 and
            // the next .002.
            stamp += boost::posix_time::milliseconds(1);
            return stamp;
        };
        return std::make_unique<timeline_player>(registry, cap, 0, seams);
    }

    void load(timeline_player& player, timeline_stage stage = {64, 60}) {
        null_progress_report quiet;
        player.load((data / "timelines/draw_call_test.txt").wstring(), data.path().wstring(), quiet, stage);
        // The same size as the target texture that play() draws into.
        const int size[2] = {64, 48};
        player.resize(graphics::viewport{0, 0, 64, 48, 0, 1}, size);
    }

    // Overwrites the fixture's timeline and returns the message of the exception from loading. "no
    // error" holds none of the expected words, so a load that wrongly succeeds fails the check.
    std::string load_error(const std::string& timeline) {
        data.write("timelines/draw_call_test.txt", timeline);
        const auto player = make_player();
        try {
            load(*player);
        } catch (const std::exception& error) {
            return error.what();
        }
        return "no error";
    }

    // Frames at 100 fps until the player finishes, the GPU index moving on after every
    // present as the Direct3D 11 device moves it.
    int play(timeline_player& player, int limit = 1000) {
        // Counts the frames really drawn. The player is asked after update() and before draw(), so
        // the update that finishes the timeline adds nothing. The limit ends the loop for a player
        // that does not finish.
        int draws = 0;
        for (double now = 0.0; draws < limit; now += 0.01) {
            player.update({now, 1.0f});
            if (player.is_finished()) break;
            player.draw(target);
            gpus->advance();
            ++draws;
        }
        return draws;
    }

    vyre::testing::scratch_dir data;
    graphics::testing::texture_test_device device{fake_texture};
    globals registry;
    symbol_table symbols;
    graphics::platform platform = graphics::platform::directx11;
    graphics::constant_buffer_ring_size ring_size{2};
    graphics::threading_config threading{1};
    std::unique_ptr<graphics::concurrency_tools> tools;
    std::unique_ptr<graphics::tools::multi_gpu_info> gpus;
    graphics::assets::texture_loader loader{data.path(), device};
    graphics::texture target{device,
                             graphics::texture_desc{64, 48, 1, 1, 1, 28, 1, 0, graphics::resource_usage::default_usage,
                                                    graphics::bind_flags::render_target, 0},
                             nullptr};
    boost::posix_time::ptime stamp = boost::posix_time::time_from_string("2026-12-31 08:00:00");
};

TEST_F(timeline_player_test, plays_the_stage_to_its_length) {
    const auto player = make_player();
    load(*player);
    // The 62 draws are frames 0 to 61, one for each update.
    EXPECT_EQ(play(*player), 62);
    EXPECT_EQ(player->finish_reason(), end_reason::timeline_end);
    // Frame 0 is unmeasured; frames 1 to 61 each leave a sample.
    EXPECT_EQ(player->sample_count(), 61u);
    EXPECT_EQ(player->measured_frames(), 61u);
    EXPECT_EQ(player->last_draw_calls(), player->scene()->draw_call_count(3, 1));
    const std::string xml = player->monitoring_data();
    // A search limited to position 0 tests for a prefix. The stamp one millisecond after the start
    // also shows that the clock was not read before the first sample.
    EXPECT_EQ(xml.rfind("<monitoring_data>\n    <sample><timestamp>2026-12-31T08:00:00.001000</timestamp>", 0), 0u)
        << xml.substr(0, 200);
}

TEST_F(timeline_player_test, each_gpu_draws_its_first_frame_unmeasured) {
    // With two GPUs the index alternates, so frame 0 is drawn once on each: 2 + 61 = 63 draws,
    // with the same 61 samples as on one GPU.
    const auto player = make_player(2);
    load(*player);
    const int draws = play(*player);
    // Frame 0 twice, then frames 1 to 61.
    EXPECT_EQ(draws, 63);
    EXPECT_EQ(player->sample_count(), 61u);
    EXPECT_EQ(player->measured_frames(), 61u);
}

// An expose between two updates draws the same frame again, unmeasured: no frame time of
// 0 reaches the window and no second sample is taken.
TEST_F(timeline_player_test, a_redraw_between_updates_is_not_measured_again) {
    const auto player = make_player();
    load(*player);
    for (int update = 0; update < 50; ++update) {
        player->update({update * 0.01, 1.0f});
        player->draw(target);
        player->draw(target);
    }
    // Of the 50 updates the first shows the unmeasured frame 0, which leaves 49 samples although
    // 100 draws were made.
    EXPECT_EQ(player->sample_count(), 49u);
    EXPECT_EQ(player->measured_frames(), 49u);
    // Updates 0.01 seconds apart give 1 / 0.01 = 100 frames per second.
    EXPECT_NEAR(player->window_fps(), 100.0f, 0.01f);
}

TEST_F(timeline_player_test, a_cap_below_the_first_frame_draws_nothing) {
    const auto player = make_player(1, 5);
    load(*player);
    // The first frame already needs more than 5 draw calls, so the first update finishes the
    // player and play() leaves before drawing. With nothing measured, the frame rate is 0 and the
    // monitoring element has no samples.
    EXPECT_EQ(play(*player), 0);
    EXPECT_EQ(player->finish_reason(), end_reason::draw_call_cap);
    EXPECT_EQ(player->last_draw_calls(), 0);
    EXPECT_EQ(player->window_fps(), 0.0f);
    EXPECT_EQ(player->monitoring_data(), "<monitoring_data>\n</monitoring_data>\n");
}

TEST_F(timeline_player_test, load_errors_name_their_cause) {
    EXPECT_THAT(load_error("timeline_sequence {\n}\n"), HasSubstr("fps"));
    EXPECT_THAT(load_error(timeline_text("        duration_in_frames 0\n")), HasSubstr("duration_in_frames"));
    EXPECT_THAT(load_error("timeline_sequence {\n    fps 30\n}\n"), HasSubstr("Timeline holds no scene sequence"));
    // Damages the scene file, which the fixture writes only once, so this case has to come last.
    data.write("scene.vscs", "RIFF0000");
    EXPECT_THAT(load_error(timeline_text("        duration_in_frames 60\n")), HasSubstr("Not an vyre scenestore file"));
}

} // namespace
} // namespace vyre::ui
