/*
 * Checks a graphics pipeline description against its shaders and root signature, and distils it
 * into the layout used afterwards. build_pipeline_layout parses the shaders, copies the input
 * elements, matches vertex inputs and stage linkage, then finds a root parameter or static sampler
 * for every shader register before checking the fixed-function state. The helpers that return
 * strings share one convention: an empty string means success, other text is the reason for
 * refusal, and the first reason ends the work. While matching, the helpers also record into the
 * layout which parameters and table slots the shaders use.
 */
#include "platform/d3d12/pipeline_state.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/d3dcompiler/shader_container.h"

namespace win32::d3d12 {

namespace {

enum class register_kind { constant_buffer, shader_resource, sampler, unordered_access };

// One binding a shader declares, in a form common to all kinds. bytes is filled for constant
// buffers only, and count is above 1 for arrays of registers.
struct shader_register {
    register_kind kind = register_kind::constant_buffer;
    UINT index = 0;
    UINT count = 1;
    UINT bytes = 0;
    bool comparison = false;
};

const char* stage_name(shader_stage stage) {
    return stage == shader_stage::vertex ? "vertex shader" : "pixel shader";
}

char register_letter(register_kind kind) {
    switch (kind) {
    case register_kind::constant_buffer: return 'b';
    case register_kind::shader_resource: return 't';
    case register_kind::sampler: return 's';
    default: return 'u';
    }
}

// Gives text such as "t3 of the pixel shader", used both in refusals and in the recorded table
// uses.
std::string register_text(const shader_register& r, shader_stage stage) {
    return std::string(1, register_letter(r.kind)) + std::to_string(r.index) + " of the " + stage_name(stage);
}

// Compares without regard to case, as HLSL semantics do. Both texts must end together, so
// "TEXCOORD" does not match "TEXCOORD1"; a null b matches nothing.
bool same_text(const std::string& a, const char* b) {
    if (b == nullptr) return false;
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        // The casts matter because std::tolower is undefined for negative char values.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return i == a.size() && b[i] == '\0';
}

// An empty result tells registers_of to skip the binding. Types not named here count as unordered
// access.
std::optional<register_kind> kind_of(D3D_SHADER_INPUT_TYPE type) {
    switch (type) {
    case D3D_SIT_CBUFFER: return std::nullopt;  // taken from the constant-buffer list
    case D3D_SIT_SAMPLER: return register_kind::sampler;
    case D3D_SIT_TBUFFER:
    case D3D_SIT_TEXTURE:
    case D3D_SIT_STRUCTURED:
    case D3D_SIT_BYTEADDRESS: return register_kind::shader_resource;
    default: return register_kind::unordered_access;
    }
}

std::vector<shader_register> registers_of(const shader_container& shader) {
    std::vector<shader_register> registers;
    // Constant buffers come from their own list because it carries their byte size, which
    // note_constant_use needs later; the binding list would add them a second time.
    for (const shader_constant_buffer& buffer : shader.constant_buffers) {
        registers.push_back({register_kind::constant_buffer, buffer.bind_point, 1, buffer.size, false});
    }
    for (const shader_resource_binding& binding : shader.resources) {
        const std::optional<register_kind> kind = kind_of(binding.type);
        if (!kind) continue;
        // A bind count of 0 is taken as 1, so each register asks for at least one slot.
        registers.push_back({*kind, binding.bind_point, std::max<UINT>(binding.bind_count, 1), 0,
                             (binding.flags & D3D_SIF_COMPARISON_SAMPLER) != 0});
    }
    return registers;
}

// A parameter or static sampler serves a stage if it is visible to all stages or to exactly that
// one.
bool visible_to(D3D12_SHADER_VISIBILITY visibility, shader_stage stage) {
    return visibility == D3D12_SHADER_VISIBILITY_ALL ||
           visibility == (stage == shader_stage::vertex ? D3D12_SHADER_VISIBILITY_VERTEX
                                                        : D3D12_SHADER_VISIBILITY_PIXEL);
}

D3D12_DESCRIPTOR_RANGE_TYPE range_type_of(register_kind kind) {
    switch (kind) {
    case register_kind::constant_buffer: return D3D12_DESCRIPTOR_RANGE_TYPE_CBV;
    case register_kind::shader_resource: return D3D12_DESCRIPTOR_RANGE_TYPE_SRV;
    case register_kind::sampler: return D3D12_DESCRIPTOR_RANGE_TYPE_SAMPLER;
    default: return D3D12_DESCRIPTOR_RANGE_TYPE_UAV;
    }
}

// A parameter outside a table serves exactly one register in space 0, so an array of registers can
// only be served by a table. Root constants stand in for a constant buffer.
bool root_descriptor_covers(const root_parameter& parameter, const shader_register& r) {
    if (parameter.space != 0 || parameter.shader_register != r.index || r.count != 1) return false;
    switch (parameter.type) {
    case D3D12_ROOT_PARAMETER_TYPE_CBV:
    case D3D12_ROOT_PARAMETER_TYPE_32BIT_CONSTANTS: return r.kind == register_kind::constant_buffer;
    case D3D12_ROOT_PARAMETER_TYPE_SRV: return r.kind == register_kind::shader_resource;
    case D3D12_ROOT_PARAMETER_TYPE_UAV: return r.kind == register_kind::unordered_access;
    default: return false;
    }
}

// The table offset of the register in the parameter's ranges, when a range covers it.
std::optional<UINT> table_offset(const root_parameter& parameter, const shader_register& r) {
    for (const root_range& range : parameter.ranges) {
        if (range.type != range_type_of(r.kind) || range.space != 0) continue;
        // The whole register run must lie inside one range. For a range of 3 from register 4 at
        // table offset 10, register 5 with count 2 fits (1 + 2 <= 3) and yields offset 11. Testing
        // the lower bound first keeps the unsigned subtraction from wrapping.
        if (r.index >= range.base_register && r.index - range.base_register + r.count <= range.count) {
            return range.offset + (r.index - range.base_register);
        }
    }
    return std::nullopt;
}

// A static sampler lives in the root signature itself, so a match leaves nothing to record in the
// layout.
bool static_sampler_covers(const root_layout& root, const shader_register& r, shader_stage stage) {
    return r.kind == register_kind::sampler &&
           std::any_of(root.static_samplers.begin(), root.static_samplers.end(),
                       [&](const D3D12_STATIC_SAMPLER_DESC& s) {
                           return s.ShaderRegister == r.index && s.RegisterSpace == 0 &&
                                  visible_to(s.ShaderVisibility, stage);
                       });
}

bool stage_denied(const root_layout& root, shader_stage stage) {
    const D3D12_ROOT_SIGNATURE_FLAGS deny = stage == shader_stage::vertex
                                                ? D3D12_ROOT_SIGNATURE_FLAG_DENY_VERTEX_SHADER_ROOT_ACCESS
                                                : D3D12_ROOT_SIGNATURE_FLAG_DENY_PIXEL_SHADER_ROOT_ACCESS;
    return (root.flags & deny) != 0;
}

// Keeps one entry per parameter with the largest size asked of it. If the vertex shader reads 64
// bytes through a parameter and the pixel shader 256, the entry ends at 256.
void note_constant_use(pipeline_layout& layout, UINT parameter, UINT bytes) {
    for (constant_use& use : layout.constants) {
        if (use.parameter == parameter) {
            use.bytes = std::max(use.bytes, bytes);
            return;
        }
    }
    layout.constants.push_back({parameter, bytes});
}

// Finds the parameter that serves the register and records the use; false when none does.
bool cover(const root_layout& root, const shader_register& r, shader_stage stage, pipeline_layout& layout) {
    // A denied stage fails on its first register, even one that a static sampler would serve. A
    // shader without registers never gets here and passes.
    if (stage_denied(root, stage)) return false;
    // The first visible parameter that fits wins, so parameter order decides when several could
    // serve the register.
    for (UINT p = 0; p < root.parameters.size(); ++p) {
        const root_parameter& parameter = root.parameters[p];
        if (!visible_to(parameter.visibility, stage)) continue;
        if (parameter.type == D3D12_ROOT_PARAMETER_TYPE_DESCRIPTOR_TABLE) {
            const std::optional<UINT> offset = table_offset(parameter, r);
            if (!offset) continue;
            layout.used_parameters |= UINT64{1} << p;
            // Each register of an array gets its own entry at consecutive table offsets, with the
            // descriptor kind and the resource state the stage needs. Constant buffers served by a
            // table only mark the parameter as used.
            for (UINT i = 0; i < r.count && r.kind != register_kind::constant_buffer; ++i) {
                layout.tables.push_back({p, *offset + i,
                                         r.kind == register_kind::sampler ? descriptor_kind::sampler
                                                                          : descriptor_kind::shader_resource,
                                         r.comparison,
                                         stage == shader_stage::vertex ? D3D12_RESOURCE_STATE_NON_PIXEL_SHADER_RESOURCE
                                                                       : D3D12_RESOURCE_STATE_PIXEL_SHADER_RESOURCE,
                                         register_text(r, stage)});
            }
            return true;
        }
        if (root_descriptor_covers(parameter, r)) {
            layout.used_parameters |= UINT64{1} << p;
            // A size is noted only for root constant-buffer views; root constants and the other
            // root descriptors set just the used bit.
            if (parameter.type == D3D12_ROOT_PARAMETER_TYPE_CBV) note_constant_use(layout, p, r.bytes);
            return true;
        }
    }
    return static_sampler_covers(root, r, stage);
}

// Fills shader and returns a reason on failure. The stage can be compared only after parsing,
// since it comes from the container.
std::string read_shader(const D3D12_SHADER_BYTECODE& code, shader_stage stage, shader_container& shader) {
    if (read_shader_container(code.pShaderBytecode, code.BytecodeLength, shader) != S_OK) {
        return std::string("the ") + stage_name(stage) + " bytecode is not a compiled shader";
    }
    if (shader.stage != stage) return std::string("the ") + stage_name(stage) + " bytecode is of another stage";
    return {};
}

std::string cover_registers(const root_layout& root, const shader_container& shader, pipeline_layout& layout) {
    for (const shader_register& r : registers_of(shader)) {
        // Stops at the first register without a home; uses recorded for earlier registers stay in
        // the layout.
        if (!cover(root, r, shader.stage, layout)) {
            return register_text(r, shader.stage) + " is not in a root parameter visible to it";
        }
    }
    return {};
}

// Copies the elements together with their names, so the layout does not depend on the caller's
// arrays or strings after the call.
std::string copy_input_layout(const D3D12_INPUT_LAYOUT_DESC& input, pipeline_layout& layout) {
    if (input.NumElements > 0 && input.pInputElementDescs == nullptr) return "input elements not given";
    layout.semantic_names.reserve(input.NumElements);
    for (UINT i = 0; i < input.NumElements; ++i) {
        const D3D12_INPUT_ELEMENT_DESC& element = input.pInputElementDescs[i];
        // The slot check also bounds the shift below: vertex_slots has one bit per slot, so
        // elements in slots 0 and 2 give binary 101.
        if (element.SemanticName == nullptr || find_format_info(element.Format) == nullptr ||
            element.InputSlot >= D3D12_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT ||
            element.InputSlotClass > D3D12_INPUT_CLASSIFICATION_PER_INSTANCE_DATA) {
            return "input element " + std::to_string(i) + " has no name, an unknown format or slot, or an unknown class";
        }
        layout.semantic_names.emplace_back(element.SemanticName);
        layout.elements.push_back(element);
        layout.vertex_slots |= 1u << element.InputSlot;
    }
    // Points the copied elements at the layout's own strings, after all names are in place,
    // because a growing vector could move them. The pointers hold only while semantic_names is
    // left unchanged.
    for (std::size_t i = 0; i < layout.elements.size(); ++i) {
        layout.elements[i].SemanticName = layout.semantic_names[i].c_str();
    }
    return {};
}

std::string check_vertex_inputs(const shader_container& vertex, const pipeline_layout& layout) {
    for (const shader_signature_element& input : vertex.inputs) {
        // The vertex and instance ids are generated by the pipeline, not read from a vertex
        // buffer, so they need no input element.
        if (input.system_value == D3D_NAME_VERTEX_ID || input.system_value == D3D_NAME_INSTANCE_ID) continue;
        const bool found = std::any_of(layout.elements.begin(), layout.elements.end(),
                                       [&](const D3D12_INPUT_ELEMENT_DESC& e) {
                                           // The name and the semantic index must both match:
                                           // TEXCOORD with index 1 is not served by an element
                                           // with index 0.
                                           return e.SemanticIndex == input.index &&
                                                  same_text(input.semantic, e.SemanticName);
                                       });
        if (!found) {
            return "the input layout has no element for the vertex shader's input " + input.semantic +
                   std::to_string(input.index);
        }
    }
    return {};
}

// Requires every pixel shader input to have a matching vertex shader output. Extra vertex outputs
// are allowed.
std::string check_linkage(const shader_container& vertex, const shader_container& pixel) {
    for (const shader_signature_element& input : pixel.inputs) {
        // These two values are supplied after the vertex shader, so it need not write them.
        if (input.system_value == D3D_NAME_IS_FRONT_FACE || input.system_value == D3D_NAME_PRIMITIVE_ID) continue;
        const bool found = std::any_of(vertex.outputs.begin(), vertex.outputs.end(),
                                       [&](const shader_signature_element& output) {
                                           // Position is matched by its system value alone,
                                           // whatever semantic name or index either side gives it.
                                           if (input.system_value == D3D_NAME_POSITION) {
                                               return output.system_value == D3D_NAME_POSITION;
                                           }
                                           return output.index == input.index &&
                                                  same_text(output.semantic, input.semantic.c_str());
                                       });
        if (!found) {
            return "the vertex shader does not write the pixel shader's input " + input.semantic +
                   std::to_string(input.index);
        }
    }
    return {};
}

// A colour target needs a known, fully typed format that is neither depth nor block-compressed.
bool is_target_format(DXGI_FORMAT format) {
    const dxgi_format_info* info = find_format_info(format);
    return info != nullptr && !info->depth && !info->block_compressed && !is_typeless(format);
}

std::string check_targets(const D3D12_GRAPHICS_PIPELINE_STATE_DESC& desc) {
    if (desc.NumRenderTargets > D3D12_SIMULTANEOUS_RENDER_TARGET_COUNT) return "more than 8 render targets";
    for (UINT i = 0; i < D3D12_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i) {
        const DXGI_FORMAT format = desc.RTVFormats[i];
        // Slots below NumRenderTargets need a usable target format and the rest must be UNKNOWN:
        // with a count of 2, slots 0 and 1 are tested as targets and slots 2 to 7 must be empty. A
        // count of 0 is accepted.
        if (i < desc.NumRenderTargets ? !is_target_format(format) : format != DXGI_FORMAT_UNKNOWN) {
            return "RTVFormats[" + std::to_string(i) + "] does not match NumRenderTargets";
        }
    }
    // UNKNOWN means the pipeline has no depth buffer, which is accepted.
    if (desc.DSVFormat != DXGI_FORMAT_UNKNOWN) {
        const dxgi_format_info* info = find_format_info(desc.DSVFormat);
        if (info == nullptr || !info->depth) return "DSVFormat is not a depth format";
    }
    if (desc.SampleDesc.Count != 1 || desc.SampleDesc.Quality != 0) return "the layer serves one sample only";
    if (desc.PrimitiveTopologyType == D3D12_PRIMITIVE_TOPOLOGY_TYPE_UNDEFINED || desc.PrimitiveTopologyType > 4) {
        return "PrimitiveTopologyType must be POINT, LINE, TRIANGLE or PATCH";
    }
    return {};
}

std::string check_fixed_function(const D3D12_GRAPHICS_PIPELINE_STATE_DESC& desc) {
    const D3D12_RASTERIZER_DESC& raster = desc.RasterizerState;
    if (raster.FillMode < D3D12_FILL_MODE_WIREFRAME || raster.FillMode > D3D12_FILL_MODE_SOLID ||
        raster.CullMode < D3D12_CULL_MODE_NONE || raster.CullMode > D3D12_CULL_MODE_BACK) {
        return "unknown fill or cull mode";
    }
    // These fields must hold known values even when DepthEnable is off, so a zero-filled depth
    // description is refused.
    const D3D12_DEPTH_STENCIL_DESC& depth = desc.DepthStencilState;
    if (depth.DepthWriteMask > D3D12_DEPTH_WRITE_MASK_ALL || depth.DepthFunc < D3D12_COMPARISON_FUNC_NEVER ||
        depth.DepthFunc > D3D12_COMPARISON_FUNC_ALWAYS) {
        return "unknown depth write mask or depth function";
    }
    // Goes through all target entries, including those beyond NumRenderTargets.
    for (const D3D12_RENDER_TARGET_BLEND_DESC& blend : desc.BlendState.RenderTarget) {
        const bool factors = blend.SrcBlend >= 1 && blend.SrcBlend <= 19 && blend.DestBlend >= 1 &&
                             blend.DestBlend <= 19 && blend.SrcBlendAlpha >= 1 && blend.SrcBlendAlpha <= 19 &&
                             blend.DestBlendAlpha >= 1 && blend.DestBlendAlpha <= 19;
        const bool operations = blend.BlendOp >= 1 && blend.BlendOp <= 5 && blend.BlendOpAlpha >= 1 &&
                                blend.BlendOpAlpha <= 5;
        // Factors and operations count only while blending is on, so a disabled entry may leave
        // them zero. The write mask has one bit per channel and is checked either way. Blending
        // and a logic operation exclude each other.
        if ((blend.BlendEnable && (!factors || !operations)) || blend.RenderTargetWriteMask > 0xF ||
            (blend.BlendEnable && blend.LogicOpEnable)) {
            return "invalid render-target blend description";
        }
    }
    return {};
}

} // namespace

// Expects an empty layout, because the helpers append to its lists. When a reason is returned, the
// layout may be partly filled and is not fit for use.
std::string build_pipeline_layout(const D3D12_GRAPHICS_PIPELINE_STATE_DESC& desc, pipeline_layout& layout) {
    if (desc.pRootSignature == nullptr) return "no root signature";
    const root_layout& root = as_root_signature(desc.pRootSignature)->layout();
    if (desc.DS.BytecodeLength != 0 || desc.HS.BytecodeLength != 0 || desc.GS.BytecodeLength != 0 ||
        desc.StreamOutput.NumEntries != 0) {
        return "the layer serves vertex and pixel shaders only";
    }
    shader_container vertex;
    std::string reason = read_shader(desc.VS, shader_stage::vertex, vertex);
    if (!reason.empty()) return reason;
    // The pixel shader is optional, as for depth-only passes; without one, linkage and pixel
    // registers are not checked.
    std::optional<shader_container> pixel;
    if (desc.PS.BytecodeLength != 0) {
        pixel.emplace();
        reason = read_shader(desc.PS, shader_stage::pixel, *pixel);
        if (!reason.empty()) return reason;
    }
    reason = copy_input_layout(desc.InputLayout, layout);
    // The flag is needed only when there are elements; a vertex shader that takes just generated
    // ids passes without it.
    if (reason.empty() && !layout.elements.empty() &&
        (root.flags & D3D12_ROOT_SIGNATURE_FLAG_ALLOW_INPUT_ASSEMBLER_INPUT_LAYOUT) == 0) {
        reason = "an input layout needs ALLOW_INPUT_ASSEMBLER_INPUT_LAYOUT in the root signature";
    }
    if (reason.empty()) reason = check_vertex_inputs(vertex, layout);
    if (reason.empty() && pixel) reason = check_linkage(vertex, *pixel);
    // Both stages record into the same layout, so a parameter visible to both gathers the uses of
    // both.
    if (reason.empty()) reason = cover_registers(root, vertex, layout);
    if (reason.empty() && pixel) reason = cover_registers(root, *pixel, layout);
    if (reason.empty()) reason = check_targets(desc);
    if (reason.empty()) reason = check_fixed_function(desc);
    if (!reason.empty()) return reason;

    // All checks have passed; only now are the signature and the target state copied into the
    // layout.
    layout.signature = com_ptr<ID3D12RootSignature>(desc.pRootSignature);
    layout.render_target_count = desc.NumRenderTargets;
    std::copy(std::begin(desc.RTVFormats), std::end(desc.RTVFormats), layout.render_target_formats);
    layout.depth_stencil_format = desc.DSVFormat;
    layout.depth_enabled = desc.DepthStencilState.DepthEnable != FALSE;
    layout.topology_type = desc.PrimitiveTopologyType;
    layout.desc = desc;
    // Clears the shader bytecode, whose memory belongs to the caller, and redirects the input
    // layout to the layout's own elements. The raw root signature pointer is dropped because
    // signature holds it.
    layout.desc.VS = layout.desc.PS = {};
    layout.desc.InputLayout = {layout.elements.data(), static_cast<UINT>(layout.elements.size())};
    layout.desc.pRootSignature = nullptr;
    return {};
}

// Succeeds with an empty blob, whose reference passes to the caller through detach.
HRESULT pipeline_state::GetCachedBlob(ID3DBlob** blob) {
    if (blob == nullptr) return E_POINTER;
    *blob = make_blob({}).detach();
    return S_OK;
}

// An unchecked downcast: the state must be a pipeline_state, since another implementation of the
// interface would not be detected.
pipeline_state* as_pipeline_state(ID3D12PipelineState* state) { return static_cast<pipeline_state*>(state); }

} // namespace win32::d3d12
