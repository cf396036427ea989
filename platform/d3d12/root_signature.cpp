/*
 * Checks root signature descriptions, flattens them into a byte stream of 32-bit words and parses
 * such a stream into a root_layout. root_signature_refusal has to accept a description before
 * serialise_root_signature walks its pointers, as the writer checks nothing itself. The writer and
 * the take functions must agree on the order of words, so a change to one needs the same change in
 * the other. Parsing trusts no count in the stream: each is bounded before it is used, and the
 * stream must end exactly where the layout does.
 */
#include "platform/d3d12/root_signature.h"

#include <algorithm>
#include <cstring>

namespace win32::d3d12 {

namespace {

constexpr char magic[4] = {'R', 'S', '1', '2'};
constexpr D3D12_ROOT_SIGNATURE_FLAGS known_flags = 0x7F;
constexpr UINT max_root_dwords = 64;
// Samplers travel as 13 raw words copied with memcpy in both directions; a struct of another size
// would be cut short or overrun the word array.
static_assert(sizeof(D3D12_STATIC_SAMPLER_DESC) == 13 * sizeof(UINT));

// Cost against the 64-DWORD limit. One table, 16 constants and one root CBV cost 1 + 16 + 2 = 19.
// The default branch covers CBV, SRV and UAV, since root_signature_refusal has already refused
// higher types.
UINT parameter_dwords(const D3D12_ROOT_PARAMETER& parameter) {
    switch (parameter.ParameterType) {
    case D3D12_ROOT_PARAMETER_TYPE_DESCRIPTOR_TABLE: return 1;
    case D3D12_ROOT_PARAMETER_TYPE_32BIT_CONSTANTS: return parameter.Constants.Num32BitValues;
    default: return 2;
    }
}

// Returns an empty string when the table is acceptable.
std::string table_refusal(const D3D12_ROOT_DESCRIPTOR_TABLE& table) {
    if (table.NumDescriptorRanges == 0 || table.pDescriptorRanges == nullptr) {
        return "a descriptor table needs at least one range";
    }
    // Each range sets one of these two flags, and a table that ends with both set mixes samplers
    // with other descriptors.
    bool samplers = false;
    bool others = false;
    for (UINT i = 0; i < table.NumDescriptorRanges; ++i) {
        const D3D12_DESCRIPTOR_RANGE& range = table.pDescriptorRanges[i];
        if (range.RangeType > D3D12_DESCRIPTOR_RANGE_TYPE_SAMPLER) return "unknown descriptor range type";
        if (range.NumDescriptors == 0) return "a descriptor range of no descriptors";
        (range.RangeType == D3D12_DESCRIPTOR_RANGE_TYPE_SAMPLER ? samplers : others) = true;
    }
    if (samplers && others) return "SAMPLER ranges cannot share a table with other range types";
    return {};
}

// Appends the value's four bytes in the machine's own byte order, the same order reader::take
// copies them back in.
void put(std::vector<std::byte>& out, UINT value) {
    const auto* bytes = reinterpret_cast<const std::byte*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

// A forward cursor over bytes it does not own, so the buffer must outlive it.
class reader {
public:
    reader(const void* bytes, SIZE_T size) : m_at(static_cast<const std::byte*>(bytes)), m_left(size) {}
    bool take(UINT& value) {
        // A short read changes neither the value nor the position. With 3 bytes left take fails,
        // and done stays false.
        if (m_left < sizeof value) return false;
        // Copies rather than casts because the input may have any alignment.
        std::memcpy(&value, m_at, sizeof value);
        m_at += sizeof value;
        m_left -= sizeof value;
        return true;
    }
    bool done() const { return m_left == 0; }

private:
    const std::byte* m_at;
    SIZE_T m_left;
};

// Reads a table's ranges, turns appended offsets into real ones and works out how many descriptors
// the table spans. An empty table is refused, as in table_refusal.
bool take_ranges(reader& in, root_parameter& parameter) {
    UINT count = 0;
    if (!in.take(count) || count == 0 || count > 256) return false;
    UINT next = 0;
    for (UINT i = 0; i < count; ++i) {
        root_range range;
        if (!in.take(range.type) || !in.take(range.count) || !in.take(range.base_register) ||
            !in.take(range.space) || !in.take(range.offset)) {
            return false;
        }
        // An appended range starts where the previous one ended: counts 4 and 2, both appended,
        // get offsets 0 and 4. This must precede the limit check, which would refuse the large
        // APPEND marker itself.
        if (range.offset == D3D12_DESCRIPTOR_RANGE_OFFSET_APPEND) range.offset = next;
        // Unbounded ranges (count 0xFFFFFFFF) are not served; the sizes stay finite.
        if (range.count > 1000000 || range.offset > 1000000) return false;
        // Both terms are at most 1000000 here, so the sum cannot wrap.
        next = range.offset + range.count;
        // Explicit offsets may go backwards, so the span is a maximum and not the last end. Offset
        // 10 with count 2, then offset 0 with count 3, gives a span of 12 while next is 3.
        parameter.table_size = std::max(parameter.table_size, next);
        parameter.ranges.push_back(range);
    }
    return true;
}

// Type and visibility lead every parameter; the type then decides which words follow. An unknown
// type fails, because its length cannot be known.
bool take_parameter(reader& in, root_parameter& parameter) {
    if (!in.take(parameter.type) || !in.take(parameter.visibility)) return false;
    switch (parameter.type) {
    case D3D12_ROOT_PARAMETER_TYPE_DESCRIPTOR_TABLE: return take_ranges(in, parameter);
    case D3D12_ROOT_PARAMETER_TYPE_32BIT_CONSTANTS:
        return in.take(parameter.shader_register) && in.take(parameter.space) && in.take(parameter.values);
    case D3D12_ROOT_PARAMETER_TYPE_CBV:
    case D3D12_ROOT_PARAMETER_TYPE_SRV:
    case D3D12_ROOT_PARAMETER_TYPE_UAV: return in.take(parameter.shader_register) && in.take(parameter.space);
    default: return false;
    }
}

// Gathers all 13 words before touching the sampler, so a truncated stream leaves it as it was.
bool take_static_sampler(reader& in, D3D12_STATIC_SAMPLER_DESC& sampler) {
    UINT words[13];
    for (UINT& word : words) {
        if (!in.take(word)) return false;
    }
    std::memcpy(&sampler, words, sizeof sampler);
    return true;
}

} // namespace

// Checks counts and pointers before following them. A null array is fine when its count is 0.
std::string root_signature_refusal(const D3D12_ROOT_SIGNATURE_DESC& desc) {
    if ((desc.Flags & ~known_flags) != 0) return "unknown root signature flags";
    if (desc.NumParameters > max_root_parameters || (desc.NumParameters > 0 && desc.pParameters == nullptr)) {
        return "too many root parameters or none given";
    }
    if (desc.NumStaticSamplers > 0 && desc.pStaticSamplers == nullptr) return "static samplers not given";
    UINT dwords = 0;
    for (UINT i = 0; i < desc.NumParameters; ++i) {
        const D3D12_ROOT_PARAMETER& parameter = desc.pParameters[i];
        // Must come before any variant member is read, since the type says whether DescriptorTable
        // or Constants is the valid one.
        if (parameter.ParameterType > D3D12_ROOT_PARAMETER_TYPE_UAV) return "unknown root parameter type";
        if (parameter.ShaderVisibility > D3D12_SHADER_VISIBILITY_PIXEL) return "unknown shader visibility";
        if (parameter.ParameterType == D3D12_ROOT_PARAMETER_TYPE_DESCRIPTOR_TABLE) {
            std::string reason = table_refusal(parameter.DescriptorTable);
            // Adds the index so the caller can find the table, as in "root parameter 2: a
            // descriptor range of no descriptors".
            if (!reason.empty()) return "root parameter " + std::to_string(i) + ": " + reason;
        }
        dwords += parameter_dwords(parameter);
    }
    if (dwords > max_root_dwords) return "the root signature is larger than 64 DWORDs";
    return {};
}

// A description with no parameters or samplers gives 16 bytes: the magic, the flags and two
// counts. A root CBV adds four more words, making 32.
std::vector<std::byte> serialise_root_signature(const D3D12_ROOT_SIGNATURE_DESC& desc) {
    std::vector<std::byte> out(reinterpret_cast<const std::byte*>(magic),
                               reinterpret_cast<const std::byte*>(magic) + sizeof magic);
    put(out, desc.Flags);
    put(out, desc.NumParameters);
    for (UINT i = 0; i < desc.NumParameters; ++i) {
        const D3D12_ROOT_PARAMETER& parameter = desc.pParameters[i];
        put(out, parameter.ParameterType);
        put(out, parameter.ShaderVisibility);
        if (parameter.ParameterType == D3D12_ROOT_PARAMETER_TYPE_DESCRIPTOR_TABLE) {
            put(out, parameter.DescriptorTable.NumDescriptorRanges);
            for (UINT r = 0; r < parameter.DescriptorTable.NumDescriptorRanges; ++r) {
                const D3D12_DESCRIPTOR_RANGE& range = parameter.DescriptorTable.pDescriptorRanges[r];
                // The order matches the reads in take_ranges. An APPEND offset is written as it
                // stands and resolved only on parsing.
                for (UINT word : {range.RangeType, range.NumDescriptors, range.BaseShaderRegister,
                                  range.RegisterSpace, range.OffsetInDescriptorsFromTableStart}) {
                    put(out, word);
                }
            }
        } else if (parameter.ParameterType == D3D12_ROOT_PARAMETER_TYPE_32BIT_CONSTANTS) {
            put(out, parameter.Constants.ShaderRegister);
            put(out, parameter.Constants.RegisterSpace);
            put(out, parameter.Constants.Num32BitValues);
        } else {
            put(out, parameter.Descriptor.ShaderRegister);
            put(out, parameter.Descriptor.RegisterSpace);
        }
    }
    put(out, desc.NumStaticSamplers);
    for (UINT i = 0; i < desc.NumStaticSamplers; ++i) {
        UINT words[13];
        std::memcpy(words, &desc.pStaticSamplers[i], sizeof words);
        for (UINT word : words) put(out, word);
    }
    return out;
}

// The layout should start out empty, because ranges are appended to it, and should be discarded on
// false, because it may be half filled.
bool parse_root_signature(const void* bytes, SIZE_T size, root_layout& layout) {
    // The size test comes first so the comparison never reads past a short input.
    if (bytes == nullptr || size < sizeof magic || std::memcmp(bytes, magic, sizeof magic) != 0) return false;
    reader in(static_cast<const std::byte*>(bytes) + sizeof magic, size - sizeof magic);
    UINT count = 0;
    // Bounds the count before the resize, so a corrupt stream cannot ask for a huge allocation;
    // the sampler count gets the same treatment.
    if (!in.take(layout.flags) || !in.take(count) || count > max_root_parameters) return false;
    layout.parameters.resize(count);
    for (root_parameter& parameter : layout.parameters) {
        if (!take_parameter(in, parameter)) return false;
    }
    UINT samplers = 0;
    if (!in.take(samplers) || samplers > 2032) return false;
    layout.static_samplers.resize(samplers);
    for (D3D12_STATIC_SAMPLER_DESC& sampler : layout.static_samplers) {
        if (!take_static_sampler(in, sampler)) return false;
    }
    // Leftover bytes fail the parse, even when everything before them was well formed.
    return in.done();
}

// An unchecked downcast: the pointer must be null or refer to a root_signature of this layer.
root_signature* as_root_signature(ID3D12RootSignature* signature) {
    return static_cast<root_signature*>(signature);
}

} // namespace win32::d3d12
