/*
 * Exercises the path shader inputs take from builder calls, through build(), into slot-tagged
 * lists, and then through lookups over one collection or an ordered list of them. A newly built,
 * copied or assigned collection takes a higher generation number than those before it. The stamp
 * tests depend on that number to tell an unchanged list of collections from one whose contents
 * were replaced behind the same pointer. The capacity check of four entries is written once and
 * run for each add method through a parameter table.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/graphics/graphics_error.h"
#include "engine/graphics/shader_input_source_collection.h"

namespace vyre::graphics {
namespace {

// Addresses stand in for the borrowed values: the collection never reads through them.
template <typename T>
const T* fake(std::uintptr_t n) {
    // Multiplying by 16 gives each n its own aligned address, so fake<sampler>(5) is address 80.
    // Start from n = 1: zero would give null, which a failed lookup also returns.
    return reinterpret_cast<const T*>(n * 16);
}
// Uses the same numbering as fake, so view(4) wraps address 64 and two views made from the same n
// compare equal.
native_shader_resource_view view(std::uintptr_t n) {
    return {reinterpret_cast<void*>(n * 16)};
}

// Reads the slot numbers in stored order and drops the values, so one vector comparison checks
// both the order and the number of entries.
template <typename V>
std::vector<std::int32_t> slots_of(const shader_input_list<V>& list) {
    std::vector<std::int32_t> slots;
    for (const auto& entry : list) slots.push_back(entry.slot);
    return slots;
}

TEST(shader_input_source_collection, build_sorts_lookup_lists_and_keeps_buffer_lists_in_order) {
    shader_input_source_collection_builder builder;
    // The order 2, -1, 0 is neither ascending nor descending, so a list that was sorted, reversed
    // or left alone gives a different result in each case. The -1 also shows that a negative slot
    // is accepted and sorts ahead of 0.
    for (const std::int32_t slot : {2, -1, 0}) {
        builder.add_vertex_buffer(slot, fake<vertex_buffer>(1));
        builder.add_index_buffer(slot, fake<vertex_buffer>(2));
        builder.add_constant_buffer(slot, fake<constant_buffer>(3));
        builder.add_texture(slot, view(4), fake<sampler>(5));
        builder.add_sampler(slot, fake<sampler>(6));
        builder.add_constant_buffer_kind(slot, 7);
        builder.add_texture_kind(slot, 8);
    }
    const auto built = builder.build();
    const shader_input_lists& lists = built->lists();
    const std::vector<std::int32_t> inserted{2, -1, 0};
    const std::vector<std::int32_t> sorted{-1, 0, 2};
    EXPECT_EQ(slots_of(lists.vertex_buffers), inserted);
    EXPECT_EQ(slots_of(lists.index_buffers), inserted);
    EXPECT_EQ(slots_of(lists.constant_buffers), sorted);
    EXPECT_EQ(slots_of(lists.textures), sorted);
    // This list is filled by add_texture, not by add_sampler. It has to end in the same slot order
    // as textures, because each entry belongs to the texture of the same slot.
    EXPECT_EQ(slots_of(lists.texture_samplers), sorted);
    EXPECT_EQ(slots_of(lists.samplers), sorted);
    EXPECT_EQ(slots_of(lists.constant_buffer_kinds), sorted);
    EXPECT_EQ(slots_of(lists.texture_kinds), sorted);
}

TEST(shader_input_source_collection, a_duplicate_slot_finds_the_first_added) {
    shader_input_source_collection_builder builder;
    builder.add_constant_buffer(1, fake<constant_buffer>(1));
    builder.add_constant_buffer(0, fake<constant_buffer>(2));
    // Slot 1 is added on both sides of slot 0, so ordering by slot has to move entries. Among the
    // two entries for slot 1 the earlier must still win: the lookup gives fake 1, not fake 3.
    builder.add_constant_buffer(1, fake<constant_buffer>(3));
    EXPECT_EQ(builder.build()->find_constant_buffer(1), fake<constant_buffer>(1));
}

TEST(shader_input_source_collection, lookups_over_a_list_take_the_first_collection_that_holds_it) {
    // A: texture 0 without a paired sampler (written by hand), constant buffer 1.
    shader_input_lists a_lists;
    // Only textures gets an entry here. Going through add_texture would fill texture_samplers as
    // well, and the paired lookup on this collection would then succeed.
    a_lists.textures.push_back({0, view(1)});
    a_lists.constant_buffers.push_back({1, fake<constant_buffer>(2)});
    a_lists.constant_buffer_kinds.push_back({1, dynamic_constant_buffer_kind});
    const shader_input_source_collection a(a_lists);

    shader_input_source_collection_builder b_builder;
    b_builder.add_texture(0, view(3), fake<sampler>(4));
    b_builder.add_texture_kind(0, make_binding_kind(2, 0));
    b_builder.add_constant_buffer(1, fake<constant_buffer>(5));
    b_builder.add_sampler(0, fake<sampler>(6));
    const auto b = b_builder.build();

    const std::vector<const shader_input_source_collection*> list{&a, b.get()};
    // A texture with no entry in texture_samplers counts as not found. That is why the lookup over
    // the list passes over a and settles on b, although a holds a texture at slot 0.
    EXPECT_FALSE(a.find_texture_and_sampler(0));

    const auto texture = find_texture_and_sampler(list, 0);
    EXPECT_EQ(texture.collection, b.get());
    EXPECT_EQ(texture.value.view, view(3));
    EXPECT_EQ(texture.value.paired_sampler, fake<sampler>(4));
    // The result carries the collection it came from, so the kind is read from the same collection
    // as the texture and not from the first one in the list.
    EXPECT_EQ(binding_kind_set(texture.collection->find_texture_kind(0)), 2u);
    EXPECT_EQ(binding_kind_binding(texture.collection->find_texture_kind(0)), 0u);

    const auto buffer = find_constant_buffer(list, 1);
    // Both collections hold a constant buffer at slot 1. Position in the list decides, so a's fake
    // 2 hides b's fake 5.
    EXPECT_EQ(buffer.collection, &a);
    EXPECT_EQ(buffer.value, fake<constant_buffer>(2));
    EXPECT_EQ(buffer.collection->find_constant_buffer_kind(1), dynamic_constant_buffer_kind);

    const auto alone = find_sampler(list, 0);
    EXPECT_EQ(alone.collection, b.get());
    EXPECT_EQ(alone.value, fake<sampler>(6));

    // Slot 7 is in neither collection. A miss is reported by null members in the result, not by an
    // exception.
    EXPECT_EQ(find_constant_buffer(list, 7).collection, nullptr);
    EXPECT_EQ(find_sampler(list, 7).value, nullptr);
    EXPECT_EQ(a.find_texture_kind(5), 0u);
    // Here b does have a constant buffer at slot 1 but was given no kind for it, so the kind
    // lookup gives 0 independently of the buffer list.
    EXPECT_EQ(b->find_constant_buffer_kind(1), 0u);
}

TEST(shader_input_source_collection, binding_kinds_keep_set_and_binding) {
    constexpr std::uint64_t kind = make_binding_kind(0, 3);
    // The binding sits in the upper 32 bits: set 0 with binding 3 gives 3 shifted left by 32.
    // These are compile-time checks, so a changed layout stops the build instead of failing at run
    // time.
    static_assert(kind == 0x0000000300000000ull);
    static_assert(binding_kind_set(make_binding_kind(7, 9)) == 7);
    static_assert(binding_kind_binding(make_binding_kind(7, 9)) == 9);
}

// One table row: append adds a single entry at the given slot through one builder method, and list
// becomes the suffix of the test name.
struct append_case {
    std::string list;
    std::function<void(shader_input_source_collection_builder&, std::int32_t)> append;
};

class shader_input_appends : public ::testing::TestWithParam<append_case> {};

TEST_P(shader_input_appends, a_fifth_entry_throws) {
    shader_input_source_collection_builder builder;
    // Slots 0 to 3 are all different, so the exception for slot 4 comes from the number of entries
    // and not from a repeated slot.
    for (std::int32_t slot = 0; slot < 4; ++slot) GetParam().append(builder, slot);
    EXPECT_THROW(GetParam().append(builder, 4), graphics_error);
    // The refused call must leave the builder usable, with its four accepted entries still ready
    // to build.
    EXPECT_NO_THROW(builder.build());
}

// Null buffers and samplers still take up an entry, so they are enough to fill a list. The last
// lambda supplies the test names, which googletest requires to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    lists, shader_input_appends,
    ::testing::Values(
        append_case{"vertex_buffers",
                    [](auto& b, std::int32_t s) { b.add_vertex_buffer(s, nullptr); }},
        append_case{"index_buffers",
                    [](auto& b, std::int32_t s) { b.add_index_buffer(s, nullptr); }},
        append_case{"constant_buffers",
                    [](auto& b, std::int32_t s) { b.add_constant_buffer(s, nullptr); }},
        append_case{"textures",
                    [](auto& b, std::int32_t s) { b.add_texture(s, view(1), nullptr); }},
        append_case{"samplers", [](auto& b, std::int32_t s) { b.add_sampler(s, nullptr); }},
        append_case{"constant_buffer_kinds",
                    [](auto& b, std::int32_t s) { b.add_constant_buffer_kind(s, 1); }},
        append_case{"texture_kinds",
                    [](auto& b, std::int32_t s) { b.add_texture_kind(s, 1); }}),
    [](const auto& info) { return info.param.list; });

TEST(shader_input_source_collection, a_refused_texture_writes_neither_list) {
    shader_input_source_collection_builder builder;
    for (std::int32_t slot = 0; slot < 4; ++slot) builder.add_texture(slot, view(1), nullptr);
    // One add_texture call writes two lists. If it threw after writing only the first, the sizes
    // below would be 5 and 4 and the pairs would no longer match.
    EXPECT_THROW(builder.add_texture(4, view(2), nullptr), graphics_error);
    const auto built = builder.build();
    EXPECT_EQ(built->lists().textures.size(), 4u);
    EXPECT_EQ(built->lists().texture_samplers.size(), 4u);
}

TEST(shader_input_source_collection, every_build_and_copy_takes_a_new_generation) {
    const auto first = shader_input_source_collection_builder().build();
    // An empty builder is enough, since the generation does not depend on the contents.
    const auto second = shader_input_source_collection_builder().build();
    EXPECT_NE(first->generation(), 0u);
    EXPECT_GT(second->generation(), first->generation());
    EXPECT_EQ(shader_input_source_collection::latest_generation(), second->generation());
    shader_input_source_collection copy(*first);
    EXPECT_GT(copy.generation(), second->generation());
    const std::uint64_t before = copy.generation();
    // Assignment must not take over the generation of second, which is lower than before; doing so
    // would make the number of copy go backwards.
    copy = *second;
    EXPECT_GT(copy.generation(), before);
}

// Gives a collection with one constant buffer at slot 0, so collections made with different n
// differ in content as well as in generation.
std::unique_ptr<shader_input_source_collection> with_buffer(std::uintptr_t n) {
    shader_input_source_collection_builder builder;
    builder.add_constant_buffer(0, fake<constant_buffer>(n));
    return builder.build();
}

TEST(shader_input_source_stamp, recognises_the_same_collections_in_the_same_order) {
    const auto a = with_buffer(1);
    const auto b = with_buffer(2);
    // The null in the middle is a legal entry and part of what the stamp remembers.
    const shader_input_source_collection* list[] = {a.get(), nullptr, b.get()};
    shader_input_source_stamp stamp;
    EXPECT_FALSE(stamp.recognises(list));
    stamp.remember(list);
    EXPECT_TRUE(stamp.recognises(list));
    // Built elsewhere since: the collections' own generations decide, then the new latest.
    const auto unrelated = with_buffer(3);
    EXPECT_TRUE(stamp.recognises(list));
    EXPECT_TRUE(stamp.recognises(list));

    // Each of these differs from the remembered list in one respect: the order, the length, or a
    // collection where the null was.
    const shader_input_source_collection* reordered[] = {b.get(), nullptr, a.get()};
    const shader_input_source_collection* shorter[] = {a.get(), nullptr};
    const shader_input_source_collection* other[] = {a.get(), unrelated.get(), b.get()};
    EXPECT_FALSE(stamp.recognises(reordered));
    EXPECT_FALSE(stamp.recognises(shorter));
    EXPECT_FALSE(stamp.recognises(other));
    stamp.forget();
    EXPECT_FALSE(stamp.recognises(list));
}

TEST(shader_input_source_stamp, a_collection_rebuilt_at_the_same_address_is_not_recognised) {
    const auto a = with_buffer(1);
    const auto b = with_buffer(2);
    // emplace destroys the held collection and builds the next one in the same storage. The
    // pointer in list therefore stays equal, and only the generation can show that the contents
    // are new.
    std::optional<shader_input_source_collection> in_place;
    in_place.emplace(a->lists());
    const shader_input_source_collection* list[] = {&*in_place};
    shader_input_source_stamp stamp;
    stamp.remember(list);
    in_place.emplace(b->lists());
    EXPECT_FALSE(stamp.recognises(list));
    stamp.remember(list);
    EXPECT_TRUE(stamp.recognises(list));
}

TEST(shader_input_source_stamp, lists_of_more_than_four_collections_are_never_recognised) {
    const auto a = with_buffer(1);
    const shader_input_source_collection* five[] = {a.get(), a.get(), a.get(), a.get(), a.get()};
    // Four is the largest length the stamp can hold. Repeating the same pointer is fine, because
    // entries are compared by position.
    const shader_input_source_collection* four[] = {a.get(), a.get(), a.get(), a.get()};
    shader_input_source_stamp stamp;
    stamp.remember(five);
    EXPECT_FALSE(stamp.recognises(five));
    stamp.remember(four);
    EXPECT_TRUE(stamp.recognises(four));
    // Remembering a list that is too long also drops the earlier one, so four is no longer
    // recognised afterwards.
    stamp.remember(five);
    EXPECT_FALSE(stamp.recognises(five));
    EXPECT_FALSE(stamp.recognises(four));
}

TEST(shader_input_source_collection, deleting_frees_and_ignores_null) {
    // There is nothing to expect here: the test passes when both calls return, and a leak or
    // double free would show under a memory checker.
    delete_shader_input_source_collection(shader_input_source_collection_builder().build());
    delete_shader_input_source_collection(nullptr);
}

} // namespace
} // namespace vyre::graphics
