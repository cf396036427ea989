/*
 * Checks how input layouts are laid out and hashed, and how sampler and texture descriptions are
 * ordered. Layout tests add elements to a builder, whose build() result carries offsets, strides
 * and the hash; fixed hash values and a limit on the hashed image pin that result down. The
 * ordering tests run a comparator on a pair in both directions. The layouts share one symbol
 * table, so names interned in different places can be compared.
 */
#include <functional>

#include <gtest/gtest.h>

#include "engine/graphics/graphics_error.h"
#include "engine/core/symbol_table.h"
#include "engine/graphics/input_layout_desc.h"
#include "engine/graphics/state_descs.h"

namespace vyre::graphics {
namespace {

// Created on first use and then kept, so the elements' symbols and those interned by the
// assertions come from the same table.
symbol_table& symbols() {
    static symbol_table table;
    return table;
}

TEST(input_layout_builder, lays_elements_out_one_after_another_in_stream_zero) {
    input_layout_desc_builder builder(symbols(), 2);
    builder.add_element("POSITION", 0, 6);  // 12 bytes
    builder.add_element("COLOR", 0, 28);    // 4 bytes
    // The second element starts at 12, after the first one's 12 bytes, and the stride is 12 + 4 =
    // 16. The streams not used keep stride 0.
    const input_layout_desc desc = builder.build();

    ASSERT_EQ(desc.elements.size(), 2u);
    EXPECT_EQ(desc.elements[0].aligned_byte_offset, 0u);
    EXPECT_EQ(desc.elements[1].aligned_byte_offset, 12u);
    EXPECT_EQ(desc.elements[1].input_slot, 0u);
    EXPECT_EQ(desc.stream_count, 1u);
    EXPECT_EQ(desc.strides, (std::array<std::uint32_t, 4>{16, 0, 0, 0}));
    EXPECT_EQ(desc.elements[0].semantic_symbol, symbols().intern("POSITION"));
    EXPECT_EQ(desc.elements[1].semantic_symbol, symbols().intern("COLOR"));
    EXPECT_EQ(desc.elements[1].semantic_symbol.table(), &symbols());
}

// Format 71 stores 4 x 4 texels in 8 bytes, half a byte each, so it has no whole-byte size to
// advance the offset by. The error comes from add_element(), before any build().
TEST(input_layout_builder, rejects_a_format_narrower_than_a_byte) {
    input_layout_desc_builder builder(symbols(), 1);
    EXPECT_THROW(builder.add_element("POSITION", 0, 71), graphics_error);
}

struct hash_case {
    const char* name;
    // A function rather than a finished layout, so that the builder runs inside the test.
    std::function<input_layout_desc()> make;
    std::uint64_t hash;
};

class input_layout_hash_test : public ::testing::TestWithParam<hash_case> {};

// The expected values are constants, so a change to the hashed bytes, their order or the hash
// function shows up here.
TEST_P(input_layout_hash_test, matches_independent_transcriptions) {
    EXPECT_EQ(GetParam().make().hash, GetParam().hash);
}

INSTANTIATE_TEST_SUITE_P(
    goldens, input_layout_hash_test,
    ::testing::Values(
        hash_case{"empty", [] { return input_layout_desc_builder(symbols(), 0).build(); },
                  0x6097d7cef65aa5e7ULL},
        hash_case{"position",
                  [] {
                      input_layout_desc_builder builder(symbols(), 1);
                      builder.add_element("POSITION", 0, 6);
                      return builder.build();
                  },
                  0x394921b8d3ea08d7ULL},
        hash_case{"depth_layout",
                  [] {
                      input_layout_desc_builder builder(symbols(), 3);
                      builder.add_element("SV_Position", 0, 10);
                      builder.add_element("Normal", 0, 31);
                      builder.add_element("TexCoord", 0, 34);
                      return builder.build();
                  },
                  0x3940147c3d91c68bULL}),
    [](const auto& info) { return std::string(info.param.name); });

// The name's length is the one variable part of the hashed image, which lets a test choose the
// image size to the byte.
input_layout_desc_builder one_element_named(std::size_t name_length) {
    input_layout_desc_builder builder(symbols(), 1);
    builder.add_element(std::string(name_length, 'N'), 0, 28);
    return builder;
}

// The fixed parts add up to 29, so a name of 2019 characters gives the largest image that is
// accepted.
TEST(input_layout_hash, accepts_an_image_of_exactly_2048_bytes) {
    // 4 (stream count) + 4 (one stride) + name + 21
    EXPECT_NO_THROW(one_element_named(2048 - 29).build());
}

TEST(input_layout_hash, rejects_an_image_one_byte_longer) {
    try {
        // 2020 characters give 2049 bytes, and the error has to state that size.
        one_element_named(2049 - 29).build();
        FAIL() << "a 2049-byte image was accepted";
    } catch (const graphics_error& error) {
        EXPECT_NE(std::string(error.what()).find("2049"), std::string::npos) << error.what();
    }
}

// The description holds four strides, so hashing a fifth would read past the array. The count is
// set by hand and hashed directly, without the builder.
TEST(input_layout_hash, rejects_more_streams_than_strides) {
    input_layout_desc desc;
    desc.stream_count = 5;
    EXPECT_THROW(input_layout_hash(desc), graphics_error);
}

// ---- orderings ------------------------------------------------------------------------

struct order_case {
    const char* name;
    // Closures hide the description type, so samplers and textures can share one suite.
    std::function<bool()> first_sorts_before_second;
    std::function<bool()> second_sorts_before_first;
};

class ordering_test : public ::testing::TestWithParam<order_case> {};

TEST_P(ordering_test, orders_the_pair_strictly) {
    EXPECT_TRUE(GetParam().first_sorts_before_second());
    // The reverse must be false too, since a comparator that is true both ways is not a strict
    // ordering and would break a sorted container.
    EXPECT_FALSE(GetParam().second_sorts_before_first());
}

template <typename Desc, typename Less>
order_case make_order_case(const char* name, Desc first, Desc second, Less less) {
    // Captures by value, because the closures run long after the arguments are gone.
    return {name, [=] { return less(first, second); }, [=] { return less(second, first); }};
}

// All other fields keep their defaults, so the filter alone can decide the comparison.
sampler_desc sampler_with_filter(std::uint32_t filter) {
    sampler_desc desc;
    desc.filter = filter;
    return desc;
}

sampler_desc sampler_with_max_lod(float max_lod) {
    sampler_desc desc;
    desc.max_lod = max_lod;
    return desc;
}

texture_desc texture_with(std::uint32_t format, std::uint32_t width, std::uint32_t bind) {
    texture_desc desc;
    desc.format = format;
    desc.width = width;
    desc.bind_flags = bind;
    return desc;
}

// 0x80000000 tells the two readings apart: as a signed number it is negative and sorts before 1,
// as filter and width expect; as an unsigned one it sorts after 1, as bind flags expect. In the
// last case format 2 comes before 28 although width 100 is greater than 1.
INSTANTIATE_TEST_SUITE_P(
    keys, ordering_test,
    ::testing::Values(
        make_order_case("sampler_filter_is_signed", sampler_with_filter(0x80000000),
                        sampler_with_filter(1), sampler_desc_less{}),
        make_order_case("sampler_max_lod_decides_last", sampler_with_max_lod(1.0f),
                        sampler_with_max_lod(2.0f), sampler_desc_less{}),
        make_order_case("texture_bind_flags_are_unsigned", texture_with(28, 4, 1),
                        texture_with(28, 4, 0x80000000), texture_desc_less{}),
        make_order_case("texture_width_is_signed", texture_with(28, 0x80000000, 0),
                        texture_with(28, 1, 0), texture_desc_less{}),
        make_order_case("texture_format_decides_before_width", texture_with(2, 100, 0),
                        texture_with(28, 1, 0), texture_desc_less{})),
    [](const auto& info) { return std::string(info.param.name); });

// Neither side may sort first; otherwise a lookup by an equal description would miss the entry
// already stored.
TEST(ordering, equal_descriptions_are_equivalent) {
    EXPECT_FALSE(sampler_desc_less{}(sampler_desc{}, sampler_desc{}));
    EXPECT_FALSE(texture_desc_less{}(texture_desc{}, texture_desc{}));
}

} // namespace
} // namespace vyre::graphics
