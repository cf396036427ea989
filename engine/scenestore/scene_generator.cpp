/*
 * Builds a test scene in memory from a configuration alone, without reading or writing a file.
 * generate_greeble_scene first has the configuration checked, then lays out the grids, because the
 * camera's height and centre follow from the size of the packed field. It then adds one head item
 * and one carrier item with a grid mesh per group, in index order. That order links the quad
 * counts, the grid origins, the visibility times and the draws from the single random generator.
 * The estimate makes no scene but uses the same grid functions, so a change to the grid's shape
 * reaches both.
 */
#include "engine/scenestore/scene_generator.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/exceptions.h"
#include "engine/core/format.h"
#include "engine/scenestore/constant_value_source.h"
#include "engine/scenestore/mesh.h"
#include "engine/scenestore/parameter_node.h"
#include "engine/scenestore/sample_sequence_value_source.h"
#include "engine/scenestore/transformation_kinds.h"
#include "engine/scenestore/vector_value_source.h"

namespace vyre::scenestore {

namespace {

using source_ptr = std::shared_ptr<animatable_value_source_base>;

constexpr float half_pi = 1.57079632679f;
// Edge of one grid quad in world units.
constexpr float quad_size = 1.0f;
// The camera's vertical half-angle at 16:9 with the 1.2-rad horizontal field of view is
// about 21 degrees, so from 1.3 times the field's longer side the whole field is in view.
constexpr float camera_height_per_side = 1.3f;
// The player starts a new level every 320 frames.
constexpr std::uint64_t frames_per_level = 320;

// Upper bounds of the file and of the memory a scene takes, measured on generated scenes:
// a quad writes its four corner indices, its corner count and four texture coordinates, a
// point its position; in memory a quad costs its mesh elements and attribute entries, the
// largest mesh is numbered once more while it is written, and each group's items and
// parameter nodes cost about 43 KiB.
constexpr std::uint64_t file_bytes_fixed = 4096;
// These per-group, per-quad and per-point figures are multiplied by the counts in
// estimate_greeble_scene. When grid_mesh or add_group stores more, they have to grow too, or the
// estimate stops being an upper bound.
constexpr std::uint64_t file_bytes_per_group = 1536;
constexpr std::uint64_t file_bytes_per_quad = 84;
constexpr std::uint64_t file_bytes_per_point = 16;
constexpr std::uint64_t memory_bytes_fixed = 64u << 20;
constexpr std::uint64_t memory_bytes_per_quad = 480;
constexpr std::uint64_t memory_bytes_per_written_quad = 480;
// 48 KiB, which leaves about 5 KiB above the measured cost of a group.
constexpr std::uint64_t memory_bytes_per_group = 48u << 10;

// These helpers return the base pointer type, so constants and animated sources can be passed to
// node and with_amount alike.
source_ptr f1(float value) { return std::make_shared<constant_value_source<float>>(value); }
source_ptr i1(int value) { return std::make_shared<constant_value_source<int>>(value); }
source_ptr f3(float x, float y, float z) {
    return std::make_shared<constant_value_source<float3>>(float3{x, y, z});
}

// Without a source the node only groups children, which is how group_node uses it.
std::shared_ptr<parameter_node> node(const std::string& name, source_ptr source = nullptr) {
    return std::make_shared<parameter_node>(name, std::move(source));
}

std::shared_ptr<parameter_node> group_node(
    const std::string& name, std::vector<std::shared_ptr<parameter_node>> children) {
    auto result = node(name);
    for (auto& child : children) result->children().insert(std::move(child));
    return result;
}

// Kind needs a default constructor and an amount() that accepts a source; translation and rotation
// are used here.
template <typename Kind>
std::shared_ptr<Kind> with_amount(source_ptr amount) {
    auto t = std::make_shared<Kind>();
    t->amount().set_source(std::move(amount));
    return t;
}

// Links the new item to its parent before returning it, so path() can be asked for at once, as
// add_group does. The names given here also have to agree with the fixed camera and light paths
// set in generate_greeble_scene.
std::shared_ptr<item> add_item(const std::shared_ptr<item>& parent, const std::string& name) {
    auto it = std::make_shared<item>(name);
    parent->add_child(it);
    return it;
}

// Looks straight down from height `height`: the projection looks along -Z, which the
// rotation about x by -pi/2 turns to world -y. x drifts slowly, so the view is animated.
std::shared_ptr<transformation> camera_transformation(float cx, float height, float cz) {
    auto position = std::make_shared<vector_value_source<float, 3>>();
    auto drift = std::make_shared<non_uniform_linear_sample_sequence_value_source<float>>();
    // Two samples on a straight line: at time 30 the camera stands at cx + 1, halfway through its
    // drift of 2 units.
    drift->set_samples({{0.0f, cx}, {60.0f, cx + 2.0f}});
    position->components()[0].set_source(source_ptr(drift));
    position->components()[1].set_source(f1(height));
    position->components()[2].set_source(f1(cz));
    auto sequence = std::make_shared<transformation_sequence>();
    // The order of the elements matters: the rotation has to turn the view direction only, while
    // the translation stays in unrotated world axes.
    sequence->elements() = {with_amount<translation>(position),
                            with_amount<rotation>(f3(-half_pi, 0.0f, 0.0f))};
    return sequence;
}

void add_camera(const std::shared_ptr<item>& root, float cx, float height, float cz) {
    const auto camera = add_item(root, "camera");
    camera->set_local_transformation(camera_transformation(cx, height, cz));
    // The clip and fog distances scale with the height, so the field keeps its place between them
    // at every size. With a height of 65 the far clip lies at 260 and the fog starts at 130, twice
    // the distance from the camera straight down to the ground.
    camera->parameters().insert(group_node(
        "camera", {node("near_clip_distance", f1(0.1f)), node("far_clip_distance", f1(4.0f * height)),
                   node("field_of_view_angle", f1(1.2f)), node("field_of_view_type", i1(1))}));
    camera->parameters().insert(group_node(
        "vyre_depth_fog", {node("fog_color", f3(0.5f, 0.55f, 0.6f)),
                           node("fog_end_distance", f1(4.0f * height)),
                           node("fog_begin_distance", f1(2.0f * height))}));
    camera->parameters().insert(group_node(
        "vyre_camera_properties",
        {node("is_free_camera", std::make_shared<constant_value_source<bool>>(false))}));
}

// The light gets a rotation and no position, so its place does not depend on the field and it can
// be added without the layout.
void add_light(const std::shared_ptr<item>& root) {
    const auto light = add_item(root, "light");
    light->set_local_transformation(with_amount<rotation>(f3(-1.0f, 0.3f, 0.0f)));
    light->parameters().insert(group_node("light", {node("color", f3(1.0f, 0.95f, 0.9f))}));
    light->parameters().insert(group_node(
        "vyre_shadow_properties",
        {node("shadow_color", f3(0.1f, 0.1f, 0.15f)), node("shadow_opacity", f1(0.6f))}));
    light->parameters().insert(group_node("vyre_light_properties", {node("shadow_depth_bias", f1(1.0f))}));
}

// Every carrier gets the same values, as they come from constants and the shared configuration.
// The two heights are multiplied by quad_size and so follow the grid's scale; the other values are
// plain numbers that would not follow it.
std::shared_ptr<parameter_node> greeble_properties(const greeble_scene_config& config) {
    return group_node("vyre_greeble",
                      {node("min_height", f1(0.05f * quad_size)), node("max_height", f1(0.2f * quad_size)),
                       node("min_shrink", f1(0.7f)), node("max_shrink", f1(0.95f)),
                       node("min_top_box_size", f1(0.2f)), node("max_top_box_size", f1(0.5f)),
                       node("min_top_box_height", f1(0.02f)), node("max_top_box_height", f1(0.1f)),
                       node("min_sub_box_count", i1(config.min_sub_box_count)),
                       node("max_sub_box_count", i1(config.max_sub_box_count))});
}

// The side of the smallest square that holds the quads: 5 quads give a width of 3, and 0 quads
// give 0. The root is taken in double because a float cannot hold every 32-bit count exactly.
std::uint32_t grid_width(std::uint32_t quads) {
    return static_cast<std::uint32_t>(std::ceil(std::sqrt(double(quads))));
}

// Rounds up so that a partly filled last row counts: 5 quads at width 3 give (5 + 2) / 3 = 2 rows.
// The test for 0 avoids a division by zero.
std::uint32_t grid_rows(std::uint32_t quads) {
    const std::uint32_t width = grid_width(quads);
    return width == 0 ? 0 : (quads + width - 1) / width;
}

// A grid of `quads` planar quads in the y = 0 plane sharing their points, each growing
// along +y, with a position for every point and a texture coordinate for every corner.
std::shared_ptr<mesh> grid_mesh(std::uint32_t quads, const std::shared_ptr<material>& surface) {
    const std::uint32_t width = grid_width(quads);
    const std::uint32_t rows = grid_rows(quads);
    auto m = std::make_shared<mesh>();
    auto position = std::make_shared<attribute_map<point*, float3>>();
    auto uvw = std::make_shared<attribute_map<corner*, float3>>();
    // Keeps the points' addresses for the polygons below, so the mesh must not move a point when
    // later ones are added.
    std::vector<point*> points;
    // Both loops include their end, as a grid has one more line of points than of cells. Points
    // are made for the full rectangle: 5 quads in 3 x 2 cells get 4 x 3 = 12 points, the last of
    // which no quad uses.
    for (std::uint32_t j = 0; j <= rows; ++j) {
        for (std::uint32_t i = 0; i <= width; ++i) {
            point* p = &m->add_point();
            points.push_back(p);
            position->append(p, float3{float(i) * quad_size, 0.0f, float(j) * quad_size});
        }
    }
    // Must match the row-by-row order in which the points were added: at width 3 a row has 4
    // points, so at(1, 1) is point 5.
    const auto at = [&](std::uint32_t i, std::uint32_t j) { return points[j * (width + 1) + i]; };
    const float3 uv[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (std::uint32_t q = 0; q < quads; ++q) {
        const std::uint32_t i = q % width, j = q / width;
        // The corners run around the cell, which sets the side the quad faces and pairs them with
        // uv below. Reversing them would turn the face over.
        polygon& quad = m->add_polygon({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
        quad.material = surface;
        // Each quad gets the whole 0 to 1 square, with u along x and v along z. Neighbours share
        // points but not corners, so each can have its own coordinate at a shared point.
        for (int k = 0; k < 4; ++k) uvw->append(quad.corners[k], uv[k]);
    }
    // Both maps are keyed by pointer and were filled in creation order, so they are sorted once,
    // after the last append and before the mesh receives them.
    position->sort();
    uvw->sort();
    m->point_attributes()["position"] = position;
    m->corner_attributes()["uvw: Texture_Projection"] = uvw;
    return m;
}

// Where each group's grid lies: shelves in sort order, one unit apart, each row no wider
// than the square the whole field would fill plus the widest grid, so growing groups give
// a compact field rather than one long row.
struct field_layout {
    // Has the same indices as the quad counts passed to shelf_pack.
    std::vector<std::pair<float, float>> origins;  // x, z of each grid
    float width = 0;
    float depth = 0;
};

// For counts 4, 4 and 9 the widths are 2, 2 and 3 and the limit is ceil(sqrt(17)) + 3 = 8. The
// first two grids go to (0, 0) and (3, 0). The third would end at 6 + 3 = 9, so it starts a row at
// z = 2 + 1 = 3. The field is then 5 wide and 6 deep.
field_layout shelf_pack(const std::vector<std::uint32_t>& quads) {
    std::uint64_t total = 0;
    std::uint32_t widest = 0;
    for (std::uint32_t q : quads) {
        total += q;
        widest = std::max(widest, grid_width(q));
    }
    const double limit = std::ceil(std::sqrt(double(total))) + widest;
    field_layout field;
    double x = 0, z = 0, row_depth = 0;
    for (std::uint32_t q : quads) {
        const double w = grid_width(q), rows = grid_rows(q);
        // The test x > 0 keeps the first grid of a row from wrapping, which would only leave an
        // empty row behind.
        if (x > 0 && x + w > limit) {
            z += row_depth + 1;
            x = 0;
            row_depth = 0;
        }
        field.origins.emplace_back(float(x * quad_size), float(z * quad_size));
        // Taken before the gap is added to x, so the field ends at the edge of a grid and the
        // camera is centred on the grids alone.
        field.width = std::max(field.width, float((x + w) * quad_size));
        row_depth = std::max(row_depth, rows);
        x += w + 1;
    }
    field.depth = float((z + row_depth) * quad_size);
    return field;
}

void add_group(const std::shared_ptr<item>& root, const greeble_scene_config& config,
               std::uint32_t index, std::uint32_t quads, std::pair<float, float> origin,
               const std::shared_ptr<material>& surface, std::mt19937& random,
               generated_scene& result) {
    // An unset reference_group compares unequal to every index, so no head gets the special name
    // then.
    const bool reference = config.reference_group == index;
    const auto head = add_item(root, reference ? "step13_131072" : "group_" + std::to_string(index));
    const float shown_at = float(index + 1);
    auto visible = std::make_shared<non_uniform_sample_sequence_value_source<bool>>();
    // The explicit false sample at 0 hides the group from the start; group 2, for example, is
    // hidden from 0 and switches to visible at 3.
    visible->set_samples({{0.0f, false}, {shown_at, true}});
    head->parameters().insert(group_node("vyre_item_properties", {node("is_visible", visible)}));
    const auto carrier = add_item(head, "carrier_" + std::to_string(index));
    std::uniform_real_distribution<float> lift(0.0f, 0.05f);
    // The mesh starts at its own origin, so this translation alone puts it in its place in the
    // field. Each group takes its lift, between 0 and 0.05, from the shared generator; an
    // additional draw here would change the lifts of all later groups.
    carrier->set_local_transformation(
        with_amount<translation>(f3(origin.first, lift(random), origin.second)));
    carrier->set_geometry(grid_mesh(quads, surface));
    carrier->parameters().insert(greeble_properties(config));
    // The sort key is the same shown_at as in the visibility samples, so the list and the scene
    // agree on the order.
    result.groups.push_back({head->path(), shown_at, quads});
}

[[noreturn]] void refuse(const std::string& message) { throw exceptions::any_error(message); }

// Size and Length are tested first because the later steps cast them to unsigned, where a negative
// value would turn into a huge limit.
void check_stage(const ui::timeline_stage& stage, const std::vector<std::uint32_t>& quads) {
    if (stage.size <= 0) refuse(format_message("The stage Size must be above 0, not %1%", stage.size));
    if (stage.length <= 0) {
        refuse(format_message("The stage Length must be above 0, not %1%", stage.length));
    }
    std::uint64_t total = 0;
    for (std::size_t k = 0; k < quads.size(); ++k) {
        if (quads[k] > std::uint64_t(stage.size)) {
            refuse(format_message("Group %1% holds %2% greebles, more than the stage Size %3%: the "
                                  "draw-call scene would drop it",
                                  k, quads[k], stage.size));
        }
        total += quads[k];
    }
    // Groups that each fit can still be too much together: with a Size of 1000, groups of 900, 900
    // and 300 make 2100, which is above 2000.
    if (total > 2 * std::uint64_t(stage.size)) {
        refuse(format_message("The scene holds %1% greebles, more than twice the stage Size %2% "
                              "(%3%), all that the draw-call scene's memory holds",
                              total, stage.size, 2 * std::uint64_t(stage.size)));
    }
    // Whole levels only: a Length of 3200 needs 3200 / 320 + 2 = 12 groups, a Length of 3199 needs
    // 11.
    const std::uint64_t needed = std::uint64_t(stage.length) / frames_per_level + 2;
    if (quads.size() < needed) {
        refuse(format_message("A stage of Length %1% needs at least %2% groups (a new level every "
                              "%3% frames, and two more), not %4%",
                              stage.length, needed, frames_per_level, quads.size()));
    }
}

} // namespace

// A filled group_quads wins outright, and groups and quads_per_group are then ignored even if they
// disagree. Code that needs the number of groups should therefore use the size of this result, not
// config.groups.
std::vector<std::uint32_t> group_quad_counts(const greeble_scene_config& config) {
    if (!config.group_quads.empty()) return config.group_quads;
    return std::vector<std::uint32_t>(config.groups, config.quads_per_group);
}

void check_greeble_scene(const greeble_scene_config& config) {
    const std::vector<std::uint32_t> quads = group_quad_counts(config);
    // Comes first because the reference-group message below computes quads.size() - 1, which would
    // wrap around for an empty list.
    if (quads.empty()) refuse("A greeble scene needs at least one group");
    for (std::size_t k = 0; k < quads.size(); ++k) {
        if (quads[k] == 0) refuse(format_message("Group %1% holds no quads", k));
    }
    if (config.min_sub_box_count < 1) {
        refuse(format_message("min_sub_box_count must be at least 1, not %1%", config.min_sub_box_count));
    }
    if (config.max_sub_box_count <= config.min_sub_box_count) {
        refuse(format_message("max_sub_box_count (%1%) must be above min_sub_box_count (%2%)",
                              config.max_sub_box_count, config.min_sub_box_count));
    }
    if (config.reference_group && *config.reference_group >= quads.size()) {
        refuse(format_message("The reference group %1% does not exist (groups 0 to %2%)",
                              *config.reference_group, quads.size() - 1));
    }
    if (config.stage) check_stage(*config.stage, quads);
}

// Does not check the configuration; without groups it returns the fixed parts. The defaults of 5
// groups of 256 quads have 17 x 17 = 289 points per grid, so the file bound is 4096 + 5 x (1536 +
// 84 x 256 + 16 x 289) = 142416 bytes.
greeble_scene_estimate estimate_greeble_scene(const greeble_scene_config& config) {
    greeble_scene_estimate estimate;
    estimate.file_bytes = file_bytes_fixed;
    std::uint64_t total = 0, largest = 0;
    const std::vector<std::uint32_t> quads = group_quad_counts(config);
    for (std::uint32_t q : quads) {
        // Widened before the multiplication, as the point count of a grid near the 32-bit quad
        // limit no longer fits in 32 bits.
        const std::uint64_t points = std::uint64_t(grid_width(q) + 1) * (grid_rows(q) + 1);
        estimate.file_bytes += file_bytes_per_group + file_bytes_per_quad * q + file_bytes_per_point * points;
        total += q;
        largest = std::max<std::uint64_t>(largest, q);
    }
    estimate.memory_bytes = memory_bytes_fixed + memory_bytes_per_quad * total +
                            memory_bytes_per_written_quad * largest + memory_bytes_per_group * quads.size();
    return estimate;
}

generated_scene generate_greeble_scene(const greeble_scene_config& config) {
    check_greeble_scene(config);
    const std::vector<std::uint32_t> quads = group_quad_counts(config);
    const field_layout field = shelf_pack(quads);
    generated_scene result;
    result.content = std::make_shared<scene>();
    scene& s = *result.content;
    s.root = std::make_shared<item>("scene");
    // With the default configuration the field is 50 wide and 33 deep, so the camera stands at
    // height 1.3 x 50 = 65 above (25, 16.5).
    const float height = std::max(1.0f, camera_height_per_side * std::max(field.width, field.depth));
    add_camera(s.root, field.width / 2, height, field.depth / 2);
    add_light(s.root);
    // One material is shared by the quads of every group, which is why counts.materials is 1.
    const auto surface = std::make_shared<material>("greeble_surface");
    s.materials.add(surface);
    std::mt19937 random(config.seed);
    const auto count = static_cast<std::uint32_t>(quads.size());
    for (std::uint32_t g = 0; g < count; ++g) {
        add_group(s.root, config, g, quads[g], field.origins[g], surface, random, result);
        // Tested because calling an empty std::function throws. An exception from the callback
        // leaves this function, and the partly built scene is released.
        if (config.progress) config.progress(g + 1, count);
    }
    // Fixed strings that have to match the name of the root and the names used in add_camera and
    // add_light.
    result.camera_path = "scene.camera";
    result.light_path = "scene.light";
    // The root, the camera and the light, plus a head and a carrier per group: 5 groups make 13
    // items. Adding an item anywhere above means changing this sum.
    result.counts.items = 3 + 2 * count;
    result.counts.geometries = count;
    result.counts.materials = 1;
    for (std::uint32_t q : quads) result.counts.quads += q;
    return result;
}

} // namespace vyre::scenestore
