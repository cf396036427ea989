/*
 * Turns glslang's reflection of a linked program into a shader_container. Uniform blocks are
 * described first: their members are laid out here by the 16-byte register rules, and each block
 * becomes a constant buffer. Samplers, textures and images follow, then the constant buffers are
 * added to the same resource list and the list is sorted. One register_files object passes through
 * both steps and hands out bind points where the shader gave none. Pipeline inputs and outputs
 * become signature elements last, in glslang's order, and do not touch the registers.
 */
#include "platform/d3dcompiler/shader_interface.h"

#include <glslang/Include/Types.h>
#include <glslang/Public/ShaderLang.h>

#include <algorithm>
#include <cctype>
#include <set>

namespace win32 {
namespace {

// Rounds up to a multiple of 16: 20 gives 32, 32 stays 32, 0 stays 0.
UINT round16(UINT value) { return (value + 15) & ~15u; }

bool opens_register(const glslang::TType& type) {
    return type.isStruct() || type.isArray() || type.isMatrix();
}

// Size of one element, ignoring array dimensions. Declared ahead because a nested structure makes
// element_size, pack_members and member_size call each other.
UINT element_size(const glslang::TType& type);

// An array's elements each start a register; the last one is not padded.
UINT member_size(const glslang::TType& type) {
    const UINT element = element_size(type);
    if (!type.isArray()) return element;
    // The cumulative count multiplies all dimensions. float3 a[3] takes 2 * 16 + 12 = 44 bytes; a
    // count of 0 gives 0, since count - 1 would wrap.
    const auto count = static_cast<UINT>(type.getCumulativeArraySize());
    return count == 0 ? 0 : (count - 1) * round16(element) + element;
}

// Members of a structure or block, each placed by the HLSL rule: structures, arrays and
// matrices start a new 16-byte register; anything else does when it would straddle one.
// Calls `visit` with each member's type, offset and size; returns the end.
template <class Visit>
UINT pack_members(const glslang::TType& type, Visit&& visit) {
    UINT offset = 0;
    for (const glslang::TTypeLoc& member : *type.getStruct()) {
        const UINT size = member_size(*member.type);
        // A float3 at 0 leaves the offset at 12. A float then fits, since 12 + 4 is not above 16,
        // and stays at 12; a float2 would reach 20 and moves to 16.
        if (opens_register(*member.type) || (offset % 16) + size > 16) offset = round16(offset);
        visit(*member.type, offset, size);
        offset += size;
    }
    // Not rounded, so the member after a structure may share its last register: a structure of one
    // float3 ends at 12 and a following float goes there.
    return offset;
}

UINT element_size(const glslang::TType& type) {
    if (type.isStruct()) return pack_members(type, [](const auto&, UINT, UINT) {});
    // Every row but the last takes a full 16 bytes: 4 by 4 gives 3 * 16 + 16 = 64.
    if (type.isMatrix()) return (type.getMatrixRows() - 1) * 16 + type.getMatrixCols() * 4;
    return 4 * std::max(1, type.getVectorSize());
}

D3D_SHADER_VARIABLE_TYPE variable_type(const glslang::TType& type) {
    switch (type.getBasicType()) {
    case glslang::EbtBool: return D3D_SVT_BOOL;
    case glslang::EbtInt: return D3D_SVT_INT;
    case glslang::EbtUint: return D3D_SVT_UINT;
    case glslang::EbtFloat: return D3D_SVT_FLOAT;
    default: return D3D_SVT_VOID;
    }
}

// size covers the whole member with all its array elements, while class, rows and columns describe
// one element: float4 a[3] gives a vector of 4 columns, elements 3 and size 48. A scalar keeps the
// defaults. row_major only picks the class reported for a matrix; offsets and sizes do not depend
// on it.
shader_variable variable_of(const glslang::TType& type, UINT offset, UINT size, bool row_major) {
    shader_variable variable;
    variable.name = type.getFieldName().c_str();
    variable.offset = offset;
    variable.size = size;
    variable.type = variable_type(type);
    variable.elements = type.isArray() ? static_cast<UINT>(type.getCumulativeArraySize()) : 0;
    if (type.isStruct()) {
        variable.type_class = D3D_SVC_STRUCT;
    } else if (type.isMatrix()) {
        variable.type_class = row_major ? D3D_SVC_MATRIX_ROWS : D3D_SVC_MATRIX_COLUMNS;
        variable.rows = static_cast<UINT>(type.getMatrixRows());
        variable.columns = static_cast<UINT>(type.getMatrixCols());
    } else if (type.getVectorSize() > 1) {
        variable.type_class = D3D_SVC_VECTOR;
        variable.columns = static_cast<UINT>(type.getVectorSize());
    }
    return variable;
}

// Registers given explicitly keep their numbers; the rest take the lowest free ones of
// their class, as the D3D compiler assigns them.
class register_file {
public:
    // A negative binding means the shader gave none. Every explicit number of a class must be
    // claimed before the first assign, or an automatic number could take one that an explicit
    // binding holds.
    void claim(int binding) {
        if (binding >= 0) m_used.insert(static_cast<UINT>(binding));
    }
    UINT assign(int binding) {
        if (binding >= 0) return static_cast<UINT>(binding);
        // With 0 and 2 claimed, two unnumbered bindings get 1 and then 3; the insert keeps the
        // second from getting 1 again.
        UINT free = 0;
        while (m_used.contains(free)) ++free;
        m_used.insert(free);
        return free;
    }

private:
    std::set<UINT> m_used;
};

struct register_files {
    register_file b;
    register_file t;
    register_file s;
    register_file u;
};

void describe_blocks(const glslang::TProgram& program, bool row_major, register_files& files,
                     shader_container& container) {
    for (int i = 0; i < program.getNumUniformBlocks(); ++i) {
        files.b.claim(program.getUniformBlock(i).getBinding());
    }
    for (int i = 0; i < program.getNumUniformBlocks(); ++i) {
        const glslang::TObjectReflection& block = program.getUniformBlock(i);
        shader_constant_buffer buffer;
        buffer.name = block.name;
        buffer.bind_point = files.b.assign(block.getBinding());
        // The visitor runs once per top-level member, in declaration order; a nested structure is
        // recorded as one variable of class struct, without its own members.
        const UINT end = pack_members(*block.getType(), [&](const glslang::TType& member,
                                                            UINT offset, UINT size) {
            buffer.variables.push_back(variable_of(member, offset, size, row_major));
        });
        buffer.size = round16(end);
        container.constant_buffers.push_back(std::move(buffer));
    }
}

D3D_SRV_DIMENSION dimension_of(const glslang::TSampler& sampler) {
    switch (sampler.dim) {
    case glslang::Esd1D:
        return sampler.arrayed ? D3D_SRV_DIMENSION_TEXTURE1DARRAY : D3D_SRV_DIMENSION_TEXTURE1D;
    case glslang::Esd2D:
        if (sampler.ms) {
            return sampler.arrayed ? D3D_SRV_DIMENSION_TEXTURE2DMSARRAY
                                   : D3D_SRV_DIMENSION_TEXTURE2DMS;
        }
        return sampler.arrayed ? D3D_SRV_DIMENSION_TEXTURE2DARRAY : D3D_SRV_DIMENSION_TEXTURE2D;
    case glslang::Esd3D: return D3D_SRV_DIMENSION_TEXTURE3D;
    case glslang::EsdCube:
        return sampler.arrayed ? D3D_SRV_DIMENSION_TEXTURECUBEARRAY
                               : D3D_SRV_DIMENSION_TEXTURECUBE;
    case glslang::EsdBuffer: return D3D_SRV_DIMENSION_BUFFER;
    default: return D3D_SRV_DIMENSION_UNKNOWN;
    }
}

D3D_RESOURCE_RETURN_TYPE return_type_of(const glslang::TSampler& sampler) {
    switch (sampler.type) {
    case glslang::EbtInt: return D3D_RETURN_TYPE_SINT;
    case glslang::EbtUint: return D3D_RETURN_TYPE_UINT;
    default: return D3D_RETURN_TYPE_FLOAT;
    }
}

shader_resource_binding resource_of(const glslang::TObjectReflection& uniform,
                                    register_files& files) {
    const glslang::TSampler& sampler = uniform.getType()->getSampler();
    shader_resource_binding resource;
    resource.name = uniform.name;
    resource.bind_count = static_cast<UINT>(std::max(1, uniform.size));
    // Checked first and returned early, so a sampler keeps the unknown dimension and the zero
    // return type.
    if (sampler.isPureSampler()) {
        resource.type = D3D_SIT_SAMPLER;
        resource.bind_point = files.s.assign(uniform.getBinding());
        // glslang marks the texture a comparison sampler samples as "shadow" too; only the
        // sampler carries the flag.
        if (sampler.shadow) resource.flags = D3D_SIF_COMPARISON_SAMPLER;
        return resource;
    }
    resource.dimension = dimension_of(sampler);
    resource.return_type = return_type_of(sampler);
    if (sampler.isImage()) {
        resource.type = D3D_SIT_UAV_RWTYPED;
        resource.bind_point = files.u.assign(uniform.getBinding());
    } else {
        resource.type = D3D_SIT_TEXTURE;
        resource.bind_point = files.t.assign(uniform.getBinding());
    }
    return resource;
}

void describe_resources(const glslang::TProgram& program, register_files& files,
                        shader_container& container) {
    std::vector<const glslang::TObjectReflection*> opaque;
    for (int i = 0; i < program.getNumUniformVariables(); ++i) {
        const glslang::TObjectReflection& uniform = program.getUniform(i);
        // glslang lists block members among the uniforms too; describe_blocks has already covered
        // them, so only opaque objects go on.
        if (uniform.getType()->getBasicType() != glslang::EbtSampler) continue;
        opaque.push_back(&uniform);
        const glslang::TSampler& sampler = uniform.getType()->getSampler();
        // The same choice as in resource_of, and the two must agree: a number claimed in one file
        // but assigned from another would not be kept free.
        register_file& file = sampler.isPureSampler() ? files.s
                              : sampler.isImage()      ? files.u
                                                       : files.t;
        file.claim(uniform.getBinding());
    }
    for (const auto* uniform : opaque) container.resources.push_back(resource_of(*uniform, files));
    for (const auto& buffer : container.constant_buffers) {
        shader_resource_binding resource;
        resource.name = buffer.name;
        resource.type = D3D_SIT_CBUFFER;
        resource.bind_point = buffer.bind_point;
        container.resources.push_back(std::move(resource));
    }
    // First sort key, with the bind point deciding inside a rank: a texture at 1, a sampler at 0,
    // a constant buffer at 0 and a texture at 0 come out as sampler 0, texture 0, texture 1,
    // constant buffer 0.
    const auto rank = [](D3D_SHADER_INPUT_TYPE type) {
        if (type == D3D_SIT_SAMPLER) return 0;
        if (type == D3D_SIT_CBUFFER) return 3;
        return type == D3D_SIT_UAV_RWTYPED || type >= D3D_SIT_UAV_RWSTRUCTURED ? 2 : 1;
    };
    std::stable_sort(container.resources.begin(), container.resources.end(),
                     [&](const auto& a, const auto& b) {
                         return std::pair(rank(a.type), a.bind_point) <
                                std::pair(rank(b.type), b.bind_point);
                     });
}

// Splits "TEXCOORD1" into "TEXCOORD" and 1; an element of an arrayed variable ("x[2]")
// counts on from the semantic's own index.
void name_semantic(const std::string& semantic, const std::string& variable,
                   shader_signature_element& element) {
    std::size_t digits = semantic.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(semantic[digits - 1]))) {
        --digits;
    }
    element.semantic = semantic.substr(0, digits);
    // stoul throws on an empty text, so a semantic without digits, such as SV_POSITION, takes 0
    // directly.
    element.index = digits < semantic.size() ? std::stoul(semantic.substr(digits)) : 0;
    if (!variable.empty() && variable.back() == ']') {
        const std::size_t open = variable.rfind('[');
        // stoul stops at the closing bracket: x[2] with TEXCOORD1 gives 1 + 2 = 3.
        element.index += std::stoul(variable.substr(open + 1));
    }
}

// The built-in that glslang attached decides first; the name matters only for SV_TARGET, which
// must arrive in capitals and without its index, as element_of passes it.
D3D_NAME system_value_of(const glslang::TType& type, const std::string& semantic) {
    switch (type.getQualifier().builtIn) {
    case glslang::EbvVertexId:
    case glslang::EbvVertexIndex: return D3D_NAME_VERTEX_ID;
    case glslang::EbvInstanceId:
    case glslang::EbvInstanceIndex: return D3D_NAME_INSTANCE_ID;
    case glslang::EbvPosition:
    case glslang::EbvFragCoord: return D3D_NAME_POSITION;
    case glslang::EbvFragDepth: return D3D_NAME_DEPTH;
    case glslang::EbvFace: return D3D_NAME_IS_FRONT_FACE;
    case glslang::EbvPrimitiveId: return D3D_NAME_PRIMITIVE_ID;
    default: break;
    }
    return semantic == "SV_TARGET" ? D3D_NAME_TARGET : D3D_NAME_UNDEFINED;
}

D3D_REGISTER_COMPONENT_TYPE component_type_of(const glslang::TType& type) {
    switch (type.getBasicType()) {
    case glslang::EbtFloat: return D3D_REGISTER_COMPONENT_FLOAT32;
    case glslang::EbtInt: return D3D_REGISTER_COMPONENT_SINT32;
    case glslang::EbtUint:
    case glslang::EbtBool: return D3D_REGISTER_COMPONENT_UINT32;
    default: return D3D_REGISTER_COMPONENT_UNKNOWN;
    }
}

shader_signature_element element_of(const glslang::TObjectReflection& variable) {
    const glslang::TType& type = *variable.getType();
    const char* semantic = type.getQualifier().semanticName;
    std::string upper = semantic != nullptr ? semantic : variable.name;
    // HLSL semantics ignore case; capitals let system_value_of compare one spelling. The cast to
    // unsigned char matters because toupper is undefined for negative values other than EOF.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    shader_signature_element element;
    name_semantic(upper, variable.name, element);
    element.system_value = system_value_of(type, element.semantic);
    element.component_type = component_type_of(type);
    // One bit per component: float3 gives (1 << 3) - 1 = 7, a scalar gives 1, and a matrix reports
    // all four.
    element.mask = type.isMatrix() ? 0xF : (1u << std::max(1, type.getVectorSize())) - 1;
    return element;
}

} // namespace

shader_container describe_shader_interface(const glslang::TProgram& program,
                                           shader_stage stage, const std::string& target,
                                           const std::string& entry_point, bool row_major) {
    shader_container container;
    container.stage = stage;
    container.target = target;
    container.entry_point = entry_point;
    // New for each call, so numbering starts afresh with each shader. describe_blocks must run
    // first, since describe_resources copies the finished constant buffers into the resource list.
    register_files files;
    describe_blocks(program, row_major, files, container);
    describe_resources(program, files, container);
    for (int i = 0; i < program.getNumPipeInputs(); ++i) {
        container.inputs.push_back(element_of(program.getPipeInput(i)));
    }
    for (int i = 0; i < program.getNumPipeOutputs(); ++i) {
        container.outputs.push_back(element_of(program.getPipeOutput(i)));
    }
    return container;
}

} // namespace win32
