#pragma once
// Field-by-field strict weak orders for description records used as cache keys: the first
// field that differs decides. Signed and unsigned comparisons are spelled out per field,
// because the cache keys depend on which one each field uses.
#include <cstdint>

namespace vyre::graphics {

class field_order {
public:
    field_order& signed_field(std::uint32_t a, std::uint32_t b) {
        return decide(static_cast<std::int32_t>(a), static_cast<std::int32_t>(b));
    }
    field_order& signed_field(std::int32_t a, std::int32_t b) { return decide(a, b); }
    field_order& unsigned_field(std::uint32_t a, std::uint32_t b) { return decide(a, b); }
    field_order& float_field(float a, float b) { return decide(a, b); }

    bool less() const { return m_state == state::less; }

private:
    enum class state { equal, less, greater };

    template <typename T>
    field_order& decide(T a, T b) {
        if (m_state == state::equal) {
            if (a < b) {
                m_state = state::less;
            } else if (b < a) {
                m_state = state::greater;
            }
        }
        return *this;
    }

    state m_state = state::equal;
};

} // namespace vyre::graphics
