/*
 * Defines the plain records and constants that callers fill in to describe buffers, textures,
 * views, states and input layouts, and the ones the device fills in as answers. The enumerations
 * are UINT aliases with named constants, so the compiler does not stop a value of one kind from
 * being stored in a field of another. Most numberings match public Direct3D 11 and skip values
 * that are not declared here, so they must not be renumbered. In the view records ViewDimension
 * says which union member holds the data, and the code that writes a record must set both
 * consistently.
 */
#pragma once
// Direct3D 11 description records and their numbers.
#include "platform/dxgi/dxgi_format.h"
#include "platform/types.h"

namespace win32 {

// Creation flags are single bits and can be combined with |, as can the CPU access, bind and misc
// flags below.
inline constexpr UINT D3D11_CREATE_DEVICE_SINGLETHREADED = 0x1;
inline constexpr UINT D3D11_CREATE_DEVICE_DEBUG = 0x2;

using D3D11_USAGE = UINT;
// Usage decides who may touch the memory. DEFAULT is for the GPU with updates through
// UpdateSubresource, IMMUTABLE needs its data at creation, DYNAMIC is rewritten by the CPU through
// Map, and STAGING is for copying and CPU access and cannot be bound to the pipeline.
inline constexpr D3D11_USAGE D3D11_USAGE_DEFAULT = 0;
inline constexpr D3D11_USAGE D3D11_USAGE_IMMUTABLE = 1;
inline constexpr D3D11_USAGE D3D11_USAGE_DYNAMIC = 2;
inline constexpr D3D11_USAGE D3D11_USAGE_STAGING = 3;

// Access has to agree with usage: DYNAMIC resources take WRITE, STAGING ones may take READ, WRITE
// or both, and IMMUTABLE ones take neither.
inline constexpr UINT D3D11_CPU_ACCESS_WRITE = 0x10000;
inline constexpr UINT D3D11_CPU_ACCESS_READ = 0x20000;

// A resource can be bound just in the ways declared here at creation. Bits combine, for example
// 0x8 | 0x20 = 0x28 for a texture that is rendered to and then sampled, but CONSTANT_BUFFER cannot
// be combined with another bind flag.
inline constexpr UINT D3D11_BIND_VERTEX_BUFFER = 0x1;
inline constexpr UINT D3D11_BIND_INDEX_BUFFER = 0x2;
inline constexpr UINT D3D11_BIND_CONSTANT_BUFFER = 0x4;
inline constexpr UINT D3D11_BIND_SHADER_RESOURCE = 0x8;
inline constexpr UINT D3D11_BIND_STREAM_OUTPUT = 0x10;
inline constexpr UINT D3D11_BIND_RENDER_TARGET = 0x20;
inline constexpr UINT D3D11_BIND_DEPTH_STENCIL = 0x40;
inline constexpr UINT D3D11_BIND_UNORDERED_ACCESS = 0x80;

// Lets a texture array be viewed as a cube; the array size then has to be a multiple of six, one
// slice per face.
inline constexpr UINT D3D11_RESOURCE_MISC_TEXTURECUBE = 0x4;
inline constexpr UINT D3D11_RESOURCE_MISC_BUFFER_STRUCTURED = 0x40;

using D3D11_MAP = UINT;
// These are alternatives, not bits to combine, even though READ_WRITE happens to equal READ |
// WRITE. WRITE | WRITE_DISCARD would be 6, which names no map type.
inline constexpr D3D11_MAP D3D11_MAP_READ = 1;
inline constexpr D3D11_MAP D3D11_MAP_WRITE = 2;
inline constexpr D3D11_MAP D3D11_MAP_READ_WRITE = 3;
inline constexpr D3D11_MAP D3D11_MAP_WRITE_DISCARD = 4;
// A promise by the caller not to touch bytes that earlier draws may still read. The usual pattern
// appends with NO_OVERWRITE and switches to WRITE_DISCARD when the buffer is full.
inline constexpr D3D11_MAP D3D11_MAP_WRITE_NO_OVERWRITE = 5;
// Goes into the separate flags argument of Map, not into the map type.
inline constexpr UINT D3D11_MAP_FLAG_DO_NOT_WAIT = 0x100000;

using D3D11_RESOURCE_DIMENSION = UINT;
// The jump from 1 to 3 is intended: 2 is the 1D texture in Direct3D 11.
inline constexpr D3D11_RESOURCE_DIMENSION D3D11_RESOURCE_DIMENSION_BUFFER = 1;
inline constexpr D3D11_RESOURCE_DIMENSION D3D11_RESOURCE_DIMENSION_TEXTURE2D = 3;

using D3D11_DEVICE_CONTEXT_TYPE = UINT;
inline constexpr D3D11_DEVICE_CONTEXT_TYPE D3D11_DEVICE_CONTEXT_IMMEDIATE = 0;
inline constexpr D3D11_DEVICE_CONTEXT_TYPE D3D11_DEVICE_CONTEXT_DEFERRED = 1;

using D3D11_FILTER = UINT;
// The value is built from bits: 0x01 linear between mips, 0x04 linear magnification, 0x10 linear
// minification, 0x40 anisotropic, 0x80 comparison. So 0x14 is linear min and mag with point mips,
// 0x15 adds linear mips, and 0x94 is 0x80 | 0x14.
inline constexpr D3D11_FILTER D3D11_FILTER_MIN_MAG_MIP_POINT = 0x00;
inline constexpr D3D11_FILTER D3D11_FILTER_MIN_MAG_LINEAR_MIP_POINT = 0x14;
inline constexpr D3D11_FILTER D3D11_FILTER_MIN_MAG_MIP_LINEAR = 0x15;
inline constexpr D3D11_FILTER D3D11_FILTER_ANISOTROPIC = 0x55;
inline constexpr D3D11_FILTER D3D11_FILTER_COMPARISON_MIN_MAG_MIP_POINT = 0x80;
inline constexpr D3D11_FILTER D3D11_FILTER_COMPARISON_MIN_MAG_LINEAR_MIP_POINT = 0x94;
// Tests whether a filter compares against a reference value, in which case the sampler's
// ComparisonFunc matters.
inline constexpr UINT D3D11_FILTER_COMPARISON_BIT = 0x80;

using D3D11_TEXTURE_ADDRESS_MODE = UINT;
inline constexpr D3D11_TEXTURE_ADDRESS_MODE D3D11_TEXTURE_ADDRESS_WRAP = 1;
inline constexpr D3D11_TEXTURE_ADDRESS_MODE D3D11_TEXTURE_ADDRESS_CLAMP = 3;
inline constexpr D3D11_TEXTURE_ADDRESS_MODE D3D11_TEXTURE_ADDRESS_MIRROR_ONCE = 5;

using D3D11_COMPARISON_FUNC = UINT;
// Numbering starts at 1, so a zero-filled description holds no valid comparison and the field must
// be set explicitly. The same goes for the address, blend, blend operation, cull and stencil
// operation values.
inline constexpr D3D11_COMPARISON_FUNC D3D11_COMPARISON_NEVER = 1;
inline constexpr D3D11_COMPARISON_FUNC D3D11_COMPARISON_LESS = 2;
inline constexpr D3D11_COMPARISON_FUNC D3D11_COMPARISON_ALWAYS = 8;

using D3D11_BLEND = UINT;
inline constexpr D3D11_BLEND D3D11_BLEND_ZERO = 1;
inline constexpr D3D11_BLEND D3D11_BLEND_ONE = 2;
inline constexpr D3D11_BLEND D3D11_BLEND_SRC_COLOR = 3;
inline constexpr D3D11_BLEND D3D11_BLEND_INV_SRC_COLOR = 4;
inline constexpr D3D11_BLEND D3D11_BLEND_SRC_ALPHA = 5;
inline constexpr D3D11_BLEND D3D11_BLEND_INV_SRC_ALPHA = 6;
inline constexpr D3D11_BLEND D3D11_BLEND_DEST_COLOR = 9;
inline constexpr D3D11_BLEND D3D11_BLEND_INV_DEST_COLOR = 10;
// The factor is the one passed to OMSetBlendState, not part of the blend description.
inline constexpr D3D11_BLEND D3D11_BLEND_BLEND_FACTOR = 14;
inline constexpr D3D11_BLEND D3D11_BLEND_INV_BLEND_FACTOR = 15;
// The SRC1 values read the pixel shader's second colour output, for dual-source blending into a
// single render target.
inline constexpr D3D11_BLEND D3D11_BLEND_SRC1_COLOR = 16;
inline constexpr D3D11_BLEND D3D11_BLEND_INV_SRC1_COLOR = 17;
inline constexpr D3D11_BLEND D3D11_BLEND_SRC1_ALPHA = 18;
inline constexpr D3D11_BLEND D3D11_BLEND_INV_SRC1_ALPHA = 19;

using D3D11_BLEND_OP = UINT;
inline constexpr D3D11_BLEND_OP D3D11_BLEND_OP_ADD = 1;
inline constexpr D3D11_BLEND_OP D3D11_BLEND_OP_MAX = 5;

using D3D11_LOGIC_OP = UINT;
inline constexpr D3D11_LOGIC_OP D3D11_LOGIC_OP_NOOP = 4;

// One bit per channel: red 1, green 2, blue 4 and alpha 8, which add up to 15.
inline constexpr UINT8 D3D11_COLOR_WRITE_ENABLE_ALL = 0xF;

using D3D11_FILL_MODE = UINT;
// Numbering starts at 2, so a zero-filled rasterizer description is not valid as it stands.
inline constexpr D3D11_FILL_MODE D3D11_FILL_WIREFRAME = 2;
inline constexpr D3D11_FILL_MODE D3D11_FILL_SOLID = 3;

using D3D11_CULL_MODE = UINT;
inline constexpr D3D11_CULL_MODE D3D11_CULL_NONE = 1;
inline constexpr D3D11_CULL_MODE D3D11_CULL_FRONT = 2;
inline constexpr D3D11_CULL_MODE D3D11_CULL_BACK = 3;

using D3D11_DEPTH_WRITE_MASK = UINT;
inline constexpr D3D11_DEPTH_WRITE_MASK D3D11_DEPTH_WRITE_MASK_ZERO = 0;
inline constexpr D3D11_DEPTH_WRITE_MASK D3D11_DEPTH_WRITE_MASK_ALL = 1;

using D3D11_STENCIL_OP = UINT;
inline constexpr D3D11_STENCIL_OP D3D11_STENCIL_OP_KEEP = 1;

// Separate bits; 1 | 2 = 3 clears depth and stencil in one call.
inline constexpr UINT D3D11_CLEAR_DEPTH = 1;
inline constexpr UINT D3D11_CLEAR_STENCIL = 2;

using D3D11_DSV_DIMENSION = UINT;
// Depth views have their own numbering. TEXTURE2D is 3 here but 4 for render target views below,
// so a constant from the wrong family compiles and selects a different kind of view.
inline constexpr D3D11_DSV_DIMENSION D3D11_DSV_DIMENSION_UNKNOWN = 0;
inline constexpr D3D11_DSV_DIMENSION D3D11_DSV_DIMENSION_TEXTURE2D = 3;
inline constexpr D3D11_DSV_DIMENSION D3D11_DSV_DIMENSION_TEXTURE2DARRAY = 4;
inline constexpr D3D11_DSV_DIMENSION D3D11_DSV_DIMENSION_TEXTURE2DMS = 5;
inline constexpr D3D11_DSV_DIMENSION D3D11_DSV_DIMENSION_TEXTURE2DMSARRAY = 6;

using D3D11_RTV_DIMENSION = UINT;
inline constexpr D3D11_RTV_DIMENSION D3D11_RTV_DIMENSION_UNKNOWN = 0;
inline constexpr D3D11_RTV_DIMENSION D3D11_RTV_DIMENSION_BUFFER = 1;
inline constexpr D3D11_RTV_DIMENSION D3D11_RTV_DIMENSION_TEXTURE2D = 4;
inline constexpr D3D11_RTV_DIMENSION D3D11_RTV_DIMENSION_TEXTURE2DARRAY = 5;
inline constexpr D3D11_RTV_DIMENSION D3D11_RTV_DIMENSION_TEXTURE2DMS = 6;
inline constexpr D3D11_RTV_DIMENSION D3D11_RTV_DIMENSION_TEXTURE2DMSARRAY = 7;
inline constexpr D3D11_RTV_DIMENSION D3D11_RTV_DIMENSION_TEXTURE3D = 8;

// Shader-resource view dimensions are D3D_SRV_DIMENSION numbers (d3dcommon.h).
inline constexpr UINT D3D11_BUFFEREX_SRV_FLAG_RAW = 1;

using D3D11_INPUT_CLASSIFICATION = UINT;
inline constexpr D3D11_INPUT_CLASSIFICATION D3D11_INPUT_PER_VERTEX_DATA = 0;
inline constexpr D3D11_INPUT_CLASSIFICATION D3D11_INPUT_PER_INSTANCE_DATA = 1;
// Used as AlignedByteOffset to place an element directly after the previous one in its slot, with
// padding if alignment needs it. After a 12-byte position at offset 0, the next element lands at
// 12.
inline constexpr UINT D3D11_APPEND_ALIGNED_ELEMENT = 0xFFFFFFFF;

using D3D11_FEATURE = UINT;
inline constexpr D3D11_FEATURE D3D11_FEATURE_THREADING = 0;
inline constexpr D3D11_FEATURE D3D11_FEATURE_D3D11_OPTIONS = 5;

// Limits.
inline constexpr UINT D3D11_REQ_TEXTURE2D_U_OR_V_DIMENSION = 16384;
inline constexpr UINT D3D11_REQ_TEXTURE2D_ARRAY_AXIS_DIMENSION = 2048;
// Counted in 16-byte constants, so the largest range a shader sees is 4096 * 16 = 65536 bytes.
inline constexpr UINT D3D11_REQ_CONSTANT_BUFFER_ELEMENT_COUNT = 4096;
// Slot limits for one shader stage: a bind call must keep start + count within them. With 14
// slots, start 12 and count 2 is the last pair that fits.
inline constexpr UINT D3D11_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT = 14;
inline constexpr UINT D3D11_COMMONSHADER_INPUT_RESOURCE_SLOT_COUNT = 128;
inline constexpr UINT D3D11_COMMONSHADER_SAMPLER_SLOT_COUNT = 16;
inline constexpr UINT D3D11_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT = 32;
inline constexpr UINT D3D11_SIMULTANEOUS_RENDER_TARGET_COUNT = 8;
inline constexpr UINT D3D11_VIEWPORT_AND_SCISSORRECT_OBJECT_COUNT_PER_PIPELINE = 16;

// ByteWidth is in bytes and must be a multiple of 16 for a constant buffer. StructureByteStride
// has a meaning for structured buffers.
struct D3D11_BUFFER_DESC {
    UINT ByteWidth;
    D3D11_USAGE Usage;
    UINT BindFlags;
    UINT CPUAccessFlags;
    UINT MiscFlags;
    UINT StructureByteStride;
};

struct D3D11_TEXTURE2D_DESC {
    UINT Width;
    UINT Height;
    // 0 asks for the full chain down to 1x1, for example 9 levels for a 256x256 texture (256, 128,
    // down to 1). Code that computes subresource indices needs the resulting count, not the 0.
    UINT MipLevels;
    UINT ArraySize;
    DXGI_FORMAT Format;
    DXGI_SAMPLE_DESC SampleDesc;
    D3D11_USAGE Usage;
    UINT BindFlags;
    UINT CPUAccessFlags;
    UINT MiscFlags;
};

// One entry describes one subresource, so a texture with 3 mips and 2 slices needs an array of 6,
// ordered as D3D11CalcSubresource numbers them. The pitches have no meaning for a buffer.
struct D3D11_SUBRESOURCE_DATA {
    const void* pSysMem;
    UINT SysMemPitch;
    UINT SysMemSlicePitch;
};

struct D3D11_MAPPED_SUBRESOURCE {
    void* pData;
    // Distance in bytes from one row to the next. It can be larger than width times pixel size, so
    // copy row by row and step by this value.
    UINT RowPitch;
    UINT DepthPitch;
};

// right, bottom and back are exclusive: left 4 and right 8 cover columns 4 to 7. A 2D region needs
// front 0 and back 1, since equal bounds make the box empty. For a buffer, left and right are byte
// offsets.
struct D3D11_BOX {
    UINT left;
    UINT top;
    UINT front;
    UINT right;
    UINT bottom;
    UINT back;
};

struct D3D11_VIEWPORT {
    FLOAT TopLeftX;
    FLOAT TopLeftY;
    FLOAT Width;
    FLOAT Height;
    FLOAT MinDepth;
    FLOAT MaxDepth;
};
// Six 4-byte floats with no padding; the assertion stops the build if a field is added or FLOAT
// changes size.
static_assert(sizeof(D3D11_VIEWPORT) == 24);

struct D3D11_SAMPLER_DESC {
    D3D11_FILTER Filter;
    D3D11_TEXTURE_ADDRESS_MODE AddressU;
    D3D11_TEXTURE_ADDRESS_MODE AddressV;
    D3D11_TEXTURE_ADDRESS_MODE AddressW;
    FLOAT MipLODBias;
    UINT MaxAnisotropy;
    D3D11_COMPARISON_FUNC ComparisonFunc;
    FLOAT BorderColor[4];
    // MinLOD and MaxLOD clamp the computed mip level, with 0 as the most detailed. Leaving MaxLOD
    // at zero therefore pins sampling to the top mip.
    FLOAT MinLOD;
    FLOAT MaxLOD;
};

struct D3D11_RENDER_TARGET_BLEND_DESC {
    BOOL BlendEnable;
    D3D11_BLEND SrcBlend;
    D3D11_BLEND DestBlend;
    D3D11_BLEND_OP BlendOp;
    D3D11_BLEND SrcBlendAlpha;
    D3D11_BLEND DestBlendAlpha;
    D3D11_BLEND_OP BlendOpAlpha;
    UINT8 RenderTargetWriteMask;
};

struct D3D11_BLEND_DESC {
    BOOL AlphaToCoverageEnable;
    // When FALSE, RenderTarget[0] governs the targets and entries 1 to 7 are ignored.
    BOOL IndependentBlendEnable;
    D3D11_RENDER_TARGET_BLEND_DESC RenderTarget[8];
};

// LogicOpEnable sits second and LogicOp before the write mask, so this is not the 11.0 record with
// fields appended. Converting between the two has to go field by field; a cast or memcpy would
// read SrcBlend as LogicOpEnable.
struct D3D11_RENDER_TARGET_BLEND_DESC1 {
    BOOL BlendEnable;
    BOOL LogicOpEnable;
    D3D11_BLEND SrcBlend;
    D3D11_BLEND DestBlend;
    D3D11_BLEND_OP BlendOp;
    D3D11_BLEND SrcBlendAlpha;
    D3D11_BLEND DestBlendAlpha;
    D3D11_BLEND_OP BlendOpAlpha;
    D3D11_LOGIC_OP LogicOp;
    UINT8 RenderTargetWriteMask;
};

struct D3D11_BLEND_DESC1 {
    BOOL AlphaToCoverageEnable;
    BOOL IndependentBlendEnable;
    D3D11_RENDER_TARGET_BLEND_DESC1 RenderTarget[8];
};

struct D3D11_RASTERIZER_DESC {
    D3D11_FILL_MODE FillMode;
    D3D11_CULL_MODE CullMode;
    BOOL FrontCounterClockwise;
    INT DepthBias;
    FLOAT DepthBiasClamp;
    FLOAT SlopeScaledDepthBias;
    BOOL DepthClipEnable;
    BOOL ScissorEnable;
    BOOL MultisampleEnable;
    BOOL AntialiasedLineEnable;
};

// Same fields in the same order as the 11.0 record, followed by ForcedSampleCount, where 0 means
// the sample count is not forced.
struct D3D11_RASTERIZER_DESC1 {
    D3D11_FILL_MODE FillMode;
    D3D11_CULL_MODE CullMode;
    BOOL FrontCounterClockwise;
    INT DepthBias;
    FLOAT DepthBiasClamp;
    FLOAT SlopeScaledDepthBias;
    BOOL DepthClipEnable;
    BOOL ScissorEnable;
    BOOL MultisampleEnable;
    BOOL AntialiasedLineEnable;
    UINT ForcedSampleCount;
};

struct D3D11_DEPTH_STENCILOP_DESC {
    D3D11_STENCIL_OP StencilFailOp;
    D3D11_STENCIL_OP StencilDepthFailOp;
    D3D11_STENCIL_OP StencilPassOp;
    D3D11_COMPARISON_FUNC StencilFunc;
};

struct D3D11_DEPTH_STENCIL_DESC {
    BOOL DepthEnable;
    D3D11_DEPTH_WRITE_MASK DepthWriteMask;
    D3D11_COMPARISON_FUNC DepthFunc;
    BOOL StencilEnable;
    // Masks select the stencil bits taking part: the read mask applies to the stored value and to
    // the reference before the comparison, the write mask limits which bits change.
    UINT8 StencilReadMask;
    UINT8 StencilWriteMask;
    D3D11_DEPTH_STENCILOP_DESC FrontFace;
    D3D11_DEPTH_STENCILOP_DESC BackFace;
};

struct D3D11_TEX2D_DSV {
    UINT MipSlice;
};
struct D3D11_TEX2D_ARRAY_DSV {
    UINT MipSlice;
    UINT FirstArraySlice;
    UINT ArraySize;
};
struct D3D11_TEX2DMS_DSV {
    // A multisampled texture has a single mip and this view has no slice range, so there is
    // nothing to choose; the member merely keeps the record from being empty.
    UINT UnusedField_NothingToDefine;
};
struct D3D11_TEX2DMS_ARRAY_DSV {
    UINT FirstArraySlice;
    UINT ArraySize;
};

struct D3D11_DEPTH_STENCIL_VIEW_DESC {
    DXGI_FORMAT Format;
    D3D11_DSV_DIMENSION ViewDimension;
    UINT Flags;
    // Members share storage. The array forms start with MipSlice but the multisampled array form
    // starts with FirstArraySlice, so reading the member that does not match ViewDimension turns a
    // mip number into a slice number.
    union {
        D3D11_TEX2D_DSV Texture2D;
        D3D11_TEX2D_ARRAY_DSV Texture2DArray;
        D3D11_TEX2DMS_DSV Texture2DMS;
        D3D11_TEX2DMS_ARRAY_DSV Texture2DMSArray;
    };
};

struct D3D11_TEX2D_RTV {
    UINT MipSlice;
};
struct D3D11_TEX2D_ARRAY_RTV {
    UINT MipSlice;
    UINT FirstArraySlice;
    UINT ArraySize;
};
struct D3D11_TEX2DMS_RTV {
    UINT UnusedField_NothingToDefine;
};
struct D3D11_TEX2DMS_ARRAY_RTV {
    UINT FirstArraySlice;
    UINT ArraySize;
};
struct D3D11_TEX3D_RTV {
    UINT MipSlice;
    UINT FirstWSlice;
    UINT WSize;
};

// Unlike the depth view record there is no Flags field, so the union starts one UINT earlier and
// the two layouts are not interchangeable.
struct D3D11_RENDER_TARGET_VIEW_DESC {
    DXGI_FORMAT Format;
    D3D11_RTV_DIMENSION ViewDimension;
    union {
        D3D11_TEX2D_RTV Texture2D;
        D3D11_TEX2D_ARRAY_RTV Texture2DArray;
        D3D11_TEX2DMS_RTV Texture2DMS;
        D3D11_TEX2DMS_ARRAY_RTV Texture2DMSArray;
        D3D11_TEX3D_RTV Texture3D;
    };
};

// Counts elements of the view's format, not bytes: with a 16-byte format, FirstElement 4 starts at
// byte 64.
struct D3D11_BUFFER_SRV {
    UINT FirstElement;
    UINT NumElements;
};
struct D3D11_BUFFEREX_SRV {
    UINT FirstElement;
    UINT NumElements;
    UINT Flags;
};
struct D3D11_TEX2D_SRV {
    UINT MostDetailedMip;
    // Counts levels from MostDetailedMip downwards, with 0xFFFFFFFF for the rest of the chain. In
    // a 9-level texture, MostDetailedMip 2 with that value covers mips 2 to 8.
    UINT MipLevels;
};
struct D3D11_TEX2D_ARRAY_SRV {
    UINT MostDetailedMip;
    UINT MipLevels;
    UINT FirstArraySlice;
    UINT ArraySize;
};
struct D3D11_TEX2DMS_SRV {
    UINT UnusedField_NothingToDefine;
};
struct D3D11_TEX2DMS_ARRAY_SRV {
    UINT FirstArraySlice;
    UINT ArraySize;
};
struct D3D11_TEX3D_SRV {
    UINT MostDetailedMip;
    UINT MipLevels;
};
struct D3D11_TEXCUBE_SRV {
    UINT MostDetailedMip;
    UINT MipLevels;
};
// Counts whole cubes of six faces, while First2DArrayFace is a plain slice index: NumCubes 2 from
// face 6 covers slices 6 to 17.
struct D3D11_TEXCUBE_ARRAY_SRV {
    UINT MostDetailedMip;
    UINT MipLevels;
    UINT First2DArrayFace;
    UINT NumCubes;
};

// ViewDimension takes the D3D_SRV_DIMENSION numbers.
struct D3D11_SHADER_RESOURCE_VIEW_DESC {
    DXGI_FORMAT Format;
    UINT ViewDimension;
    union {
        D3D11_BUFFER_SRV Buffer;
        D3D11_TEX2D_SRV Texture2D;
        D3D11_TEX2D_ARRAY_SRV Texture2DArray;
        D3D11_TEX2DMS_SRV Texture2DMS;
        D3D11_TEX2DMS_ARRAY_SRV Texture2DMSArray;
        D3D11_TEX3D_SRV Texture3D;
        D3D11_TEXCUBE_SRV TextureCube;
        D3D11_TEXCUBE_ARRAY_SRV TextureCubeArray;
        D3D11_BUFFEREX_SRV BufferEx;
    };
};

struct D3D11_INPUT_ELEMENT_DESC {
    // Name and index together are matched with the shader's input signature, so TEXCOORD with
    // index 1 corresponds to TEXCOORD1.
    LPCSTR SemanticName;
    UINT SemanticIndex;
    DXGI_FORMAT Format;
    UINT InputSlot;
    UINT AlignedByteOffset;
    D3D11_INPUT_CLASSIFICATION InputSlotClass;
    // Number of instances drawn before the data advances by one element; it must be 0 for
    // per-vertex data.
    UINT InstanceDataStepRate;
};

struct D3D11_FEATURE_DATA_THREADING {
    BOOL DriverConcurrentCreates;
    BOOL DriverCommandLists;
};

struct D3D11_FEATURE_DATA_D3D11_OPTIONS {
    BOOL OutputMergerLogicOp;
    BOOL UAVOnlyRenderingForcedSampleCount;
    BOOL DiscardAPIsSeenByDriver;
    BOOL FlagsForUpdateAndCopySeenByDriver;
    BOOL ClearView;
    BOOL CopyWithOverlap;
    BOOL ConstantBufferPartialUpdate;
    BOOL ConstantBufferOffsetting;
    BOOL MapNoOverwriteOnDynamicConstantBuffer;
    BOOL MapNoOverwriteOnDynamicBufferSRV;
    BOOL MultisampleRTVWithForcedSampleCountOne;
    BOOL SAD4ShaderInstructions;
    BOOL ExtendedDoublesShaderInstructions;
    BOOL ExtendedResourceSharing;
};

// Mips of one slice are numbered together before the next slice starts: mip 2 of slice 3 with 5
// levels is 2 + 3 * 5 = 17. mip_levels has to be the texture's real level count; with 0, different
// slices would give the same index. Nothing is range-checked here.
inline UINT D3D11CalcSubresource(UINT mip_slice, UINT array_slice, UINT mip_levels) {
    return mip_slice + array_slice * mip_levels;
}

} // namespace win32
