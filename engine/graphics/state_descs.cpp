#include "engine/graphics/state_descs.h"

#include "engine/graphics/ordering.h"

namespace vyre::graphics {

namespace {

std::uint32_t number(texture_address_mode mode) { return static_cast<std::uint32_t>(mode); }
std::uint32_t number(comparison_function function) { return static_cast<std::uint32_t>(function); }

} // namespace

bool sampler_desc_less::operator()(const sampler_desc& a, const sampler_desc& b) const {
    field_order order;
    order.signed_field(a.filter, b.filter)
        .signed_field(number(a.address_u), number(b.address_u))
        .signed_field(number(a.address_v), number(b.address_v))
        .signed_field(number(a.address_w), number(b.address_w))
        .float_field(a.mip_lod_bias, b.mip_lod_bias)
        .signed_field(a.max_anisotropy, b.max_anisotropy)
        .signed_field(number(a.comparison), number(b.comparison));
    for (std::size_t i = 0; i < a.border_colour.size(); ++i) {
        order.float_field(a.border_colour[i], b.border_colour[i]);
    }
    order.float_field(a.min_lod, b.min_lod).float_field(a.max_lod, b.max_lod);
    return order.less();
}

} // namespace vyre::graphics
