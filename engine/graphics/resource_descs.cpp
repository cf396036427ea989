/*
 * Compares two texture descriptions field by field, so that they can be keys of an ordered
 * container.
 */
#include "engine/graphics/resource_descs.h"

#include "engine/graphics/ordering.h"

namespace vyre::graphics {

// All eleven fields of texture_desc take part. A field added there must be added here too, or
// descriptions that differ only in it would count as one key.
bool texture_desc_less::operator()(const texture_desc& a, const texture_desc& b) const {
    field_order order;
    order.signed_field(a.format, b.format)
        .signed_field(a.width, b.width)
        .signed_field(a.height, b.height)
        .signed_field(a.depth, b.depth)
        .signed_field(a.mip_levels, b.mip_levels)
        .signed_field(a.array_size, b.array_size)
        .signed_field(a.sample_count, b.sample_count)
        .signed_field(a.sample_quality, b.sample_quality)
        .signed_field(static_cast<std::uint32_t>(a.usage), static_cast<std::uint32_t>(b.usage))
        .unsigned_field(a.bind_flags, b.bind_flags)
        .signed_field(a.misc_flags, b.misc_flags);
    return order.less();
}

} // namespace vyre::graphics
