/*
 * Stands in for a graphics device by writing calls to a log as a name and a line of text, without
 * touching a GPU. Handles are numbers from one counter, and creation entries for them end in an
 * arrow and the new number, so later entries can be matched to the object they use. Buffers alone
 * have real storage: the device keeps their bytes, and a context's map and the device's
 * update_buffer write straight into them. The factory is built last and released first, because
 * its own work goes through the device and its log.
 */
#include "tests/engine/graphics/support/recording_device.h"

#include <cstring>
#include <sstream>

#include "engine/core/logger.h"

namespace vyre::graphics::testing {

namespace {

// Puts one space between values by a fold over the comma operator, which runs left to right.
// Booleans print as 1 or 0, so join(6, true, 0.5f) gives "6 1 0.5". An empty string still gets its
// separators, leaving two spaces in a row.
template <typename... Args>
std::string join(const Args&... args) {
    std::ostringstream out;
    bool first = true;
    ((out << (first ? "" : " ") << args, first = false), ...);
    return out.str();
}

// Scoped enums have no stream operator, so they are turned into plain numbers before join prints
// them.
std::uint32_t number(auto value) { return static_cast<std::uint32_t>(value); }

std::string describe(const buffer_desc& desc) {
    return join(desc.byte_size, number(desc.usage), desc.bind_flags, desc.misc_flags,
                desc.structure_stride);
}

// The order of the fields here is the order in the log text, so moving one changes every
// create_texture entry.
std::string describe(const texture_desc& desc) {
    return join(desc.width, desc.height, desc.depth, desc.mip_levels, desc.array_size,
                desc.format, desc.sample_count, desc.sample_quality, number(desc.usage),
                desc.bind_flags, desc.misc_flags);
}

std::string describe(const sampler_desc& desc) {
    return join(desc.filter, number(desc.address_u), number(desc.address_v),
                number(desc.address_w), desc.mip_lod_bias, desc.max_anisotropy,
                number(desc.comparison), desc.min_lod, desc.max_lod);
}

// Logs only whether a pointer was given, since an address would differ from run to run.
std::string data_text(const void* data) { return data == nullptr ? "-" : "data"; }

} // namespace

void call_log::add(std::string name, std::string arguments) {
    m_calls.push_back({std::move(name), std::move(arguments)});
}

std::vector<std::string> call_log::names() const {
    std::vector<std::string> result;
    for (const recorded_call& call : m_calls) result.push_back(call.name);
    return result;
}

// Matches the whole name and returns copies in call order; a name that was never logged gives an
// empty vector.
std::vector<recorded_call> call_log::named(const std::string& name) const {
    std::vector<recorded_call> result;
    for (const recorded_call& call : m_calls) {
        if (call.name == name) result.push_back(call);
    }
    return result;
}

// Writes the pointer as a decimal number, so a null handle reads as "0" and a handle made from
// count 12 as "12".
std::string text(const void* pointer) {
    return std::to_string(reinterpret_cast<std::uintptr_t>(pointer));
}

// ---- context ---------------------------------------------------------------------------

recording_context::recording_context(recording_device& owner, bool is_deferred)
    : device_context(owner, is_deferred), m_device(owner) {}

// Resets the real binding state as well as logging, so code that reads the state afterwards sees
// it cleared.
void recording_context::clear_state() {
    state.reset_state();
    log.add("clear_state");
}

void recording_context::clear_render_target_view(native_render_target_view view,
                                                 const float colour[4]) {
    log.add("clear_render_target_view",
            join(text(view), colour[0], colour[1], colour[2], colour[3]));
}

void recording_context::clear_depth_stencil_view(native_depth_stencil_view view,
                                                 std::uint32_t flags, float depth,
                                                 std::uint8_t stencil) {
    // The stencil value is widened to int because a stream prints an 8-bit integer as a character:
    // 65 would appear as "A".
    log.add("clear_depth_stencil_view", join(text(view), flags, depth, int{stencil}));
}

// For a buffer of this device the result points into the stored bytes at the offset, so writes
// through it take effect at once and unmap has nothing to copy back. Any other resource gives a
// default mapped_subresource. The map type, flags and size go only to the log.
mapped_subresource recording_context::map(native_resource resource, int subresource,
                                          map_type type, std::uint32_t flags, int size,
                                          int offset) {
    log.add("map", join(text(resource), subresource, number(type), flags, size, offset));
    mapped_subresource mapped;
    if (auto* bytes = m_device.buffer_bytes(resource)) {
        mapped.data = bytes->data() + offset;
        // The row pitch is the size of the whole buffer, not of the part from the offset on:
        // mapping a 256-byte buffer at offset 64 still reports 256.
        mapped.row_pitch = static_cast<std::uint32_t>(bytes->size());
    }
    return mapped;
}

void recording_context::unmap(native_resource resource, int subresource) {
    log.add("unmap", join(text(resource), subresource));
}

void recording_context::begin_command_list() { log.add("begin_command_list"); }

// Only the count is logged; the command buffers themselves are ignored. Like the two render pass
// calls below, this leaves no entry unless the device was created with record_render_passes.
void recording_context::execute_secondary_command_lists(
    std::uint32_t count, const graphics::native_command_buffer*) {
    if (m_device.records_render_passes()) log.add("execute_secondary_command_lists", join(count));
}

void recording_context::begin_render_pass(bool secondary_contents) {
    if (m_device.records_render_passes()) log.add("begin_render_pass", join(secondary_contents));
}

void recording_context::end_render_pass() {
    if (m_device.records_render_passes()) log.add("end_render_pass");
}

// The answer is fixed by the options the device was created with, which lets a test choose the
// path its caller takes.
bool recording_context::uses_secondary_command_buffers() {
    return m_device.secondary_command_buffers();
}

void recording_context::execute_command_list() { log.add("execute_command_list"); }

void recording_context::finish_command_list() { log.add("finish_command_list"); }

void recording_context::transition_for_binding(native_resource resource, std::uint32_t bind_flags) {
    log.add("transition_for_binding", join(text(resource), bind_flags));
}

void recording_context::transition_to_common(native_resource resource) {
    log.add("transition_to_common", text(resource));
}

void recording_context::set_viewport(native_viewport viewport) {
    log.add("set_viewport", text(viewport));
}

void recording_context::bind_program_parameters(native_parameter_binding_table table, int entry) {
    log.add("bind_program_parameters", join(text(table), entry));
}

void recording_context::apply_pipeline_state() { log.add("apply_pipeline_state"); }

void recording_context::apply_buffers() { log.add("apply_buffers"); }

void recording_context::draw(std::uint32_t vertex_count, std::uint32_t start_vertex) {
    log.add("draw", join(vertex_count, start_vertex));
}

// The base vertex is signed and keeps its sign in the text: 6 indices from 0 with base -4 log as
// "6 0 -4".
void recording_context::draw_indexed(std::uint32_t index_count, std::uint32_t start_index,
                                     int base_vertex) {
    log.add("draw_indexed", join(index_count, start_index, base_vertex));
}

// ---- factory ---------------------------------------------------------------------------

recording_factory::recording_factory(recording_device& owner)
    : resource_factory(owner), m_device(owner) {}

// Reads no file. The request is written to the device's log and the result is always null, so
// callers must cope with having no texture.
std::shared_ptr<texture> recording_factory::load_texture(const std::filesystem::path& path,
                                                         std::uint32_t format, int halve_count) {
    m_device.log.add("load_texture", join(path.string(), format, halve_count));
    return nullptr;
}

// ---- device ----------------------------------------------------------------------------

recording_device::recording_device(recording_device_options options)
    : m_secondary_command_buffers(options.secondary_command_buffers),
      m_record_render_passes(options.record_render_passes),
      m_teardown_log(options.teardown_log),
      m_statistics(options.logger != nullptr ? *options.logger : logging::global_logger()),
      m_feature_level(options.constant_buffer_offsets),
      m_immediate(std::make_unique<recording_context>(*this, false)) {
    // Last: the factory's constructor creates the standard states through this device.
    m_factory = std::make_unique<recording_factory>(*this);
}

recording_device::~recording_device() {
    // The factory's caches destroy their samplers through this device.
    m_factory.reset();
    // Copied after the factory is gone, so that the samplers it destroys are in the copy. The log
    // that m_teardown_log points to must outlive the device.
    if (m_teardown_log != nullptr) *m_teardown_log = log;
}

// Increments before use, and the same counter serves all kinds of object, so a buffer and a
// sampler never share a number. The result is only a number in pointer form and must not be
// dereferenced.
void* recording_device::next_handle() { return reinterpret_cast<void*>(++m_next_handle); }

// Finds storage by handle value. Textures, views and destroyed buffers have no entry and give
// null, which map and update_buffer take to mean that there is nothing to write to.
std::vector<unsigned char>* recording_device::buffer_bytes(native_resource resource) {
    const auto found = m_buffers.find(resource.pointer);
    return found == m_buffers.end() ? nullptr : &found->second;
}

void recording_device::submit_executed() { log.add("submit_executed"); }

void recording_device::submit_and_wait() { log.add("submit_and_wait"); }

// The true marks the context as deferred, unlike the immediate one made in the constructor.
std::unique_ptr<device_context> recording_device::create_device_context() {
    log.add("create_device_context");
    return std::make_unique<recording_context>(*this, true);
}

// The handle is made before the entry so that its number can go into the text, where a later
// destroy_sampler entry repeats it.
native_sampler recording_device::create_sampler(const sampler_desc& desc) {
    const native_sampler made{next_handle()};
    log.add("create_sampler", describe(desc) + " -> " + text(made));
    return made;
}

// Keeps no record of live samplers: destroying one handle twice simply shows as two entries.
void recording_device::destroy_sampler(native_sampler sampler) {
    log.add("destroy_sampler", text(sampler));
}

native_viewport recording_device::create_viewport(const viewport& desc) {
    const native_viewport made{next_handle()};
    log.add("create_viewport", join(desc.x, desc.y, desc.width, desc.height, desc.min_depth,
                                    desc.max_depth) + " -> " + text(made));
    return made;
}

void recording_device::destroy_viewport(native_viewport native) {
    log.add("destroy_viewport", text(native));
}

// State objects are returned as objects that carry their description, so the entry needs neither
// the fields nor a handle. The rasterizer and depth-stencil versions work the same way.
std::unique_ptr<blend_state> recording_device::create_blend_state(const blend_desc& desc) {
    log.add("create_blend_state");
    return std::make_unique<recorded_blend_state>(desc);
}

std::unique_ptr<rasterizer_state> recording_device::create_rasterizer_state(
    const rasterizer_desc& desc) {
    log.add("create_rasterizer_state");
    return std::make_unique<recorded_rasterizer_state>(desc);
}

std::unique_ptr<depth_stencil_state> recording_device::create_depth_stencil_state(
    const depth_stencil_desc& desc) {
    log.add("create_depth_stencil_state");
    return std::make_unique<recorded_depth_stencil_state>(desc);
}

// A null description is logged as "-" and a given one as "data", whatever its fields hold. A view
// of resource 4 with no description might read "4 - -> 5".
native_depth_stencil_view recording_device::create_depth_stencil_view(
    const native_resource& resource, const depth_stencil_view_desc* desc) {
    const native_depth_stencil_view made{next_handle()};
    log.add("create_depth_stencil_view",
            join(text(resource), data_text(desc)) + " -> " + text(made));
    return made;
}

native_render_target_view recording_device::create_render_target_view(
    const native_resource& resource, const render_target_view_desc* desc) {
    const native_render_target_view made{next_handle()};
    log.add("create_render_target_view",
            join(text(resource), data_text(desc)) + " -> " + text(made));
    return made;
}

native_shader_resource_view recording_device::create_shader_resource_view(
    const native_resource& resource, const shader_resource_view_desc* desc) {
    const native_shader_resource_view made{next_handle()};
    log.add("create_shader_resource_view",
            join(text(resource), data_text(desc)) + " -> " + text(made));
    return made;
}

// Nothing is compiled and the source text is not logged, so any text yields a valid-looking
// handle. With entry "PS", empty options and mode 0 the text starts "PS  0", with two spaces where
// the options would be.
native_pixel_shader recording_device::create_pixel_shader(const std::string&,
                                                          const std::string& entry_point,
                                                          const std::string& options,
                                                          compilation_warning_mode mode) {
    const native_pixel_shader made{next_handle()};
    log.add("create_pixel_shader",
            join(entry_point, options, number(mode)) + " -> " + text(made));
    return made;
}

native_vertex_shader recording_device::create_vertex_shader(const std::string&,
                                                            const std::string& entry_point,
                                                            const std::string& options,
                                                            compilation_warning_mode mode) {
    const native_vertex_shader made{next_handle()};
    log.add("create_vertex_shader",
            join(entry_point, options, number(mode)) + " -> " + text(made));
    return made;
}

// The inputs and the input layout are left out of the entry. Shaders 3 and 4 with a colour target,
// no depth buffer and no blending give "3 4 1 0 0 -> 5" if 5 is the next handle.
native_shading_program recording_device::create_shading_program(
    native_vertex_shader vertex_shader, native_pixel_shader pixel_shader,
    const shader_input_source_collection&, const input_layout_desc&, bool colour_target,
    bool depth_buffer, bool alpha_blend) {
    const native_shading_program made{next_handle()};
    log.add("create_shading_program", join(text(vertex_shader), text(pixel_shader), colour_target,
                                           depth_buffer, alpha_blend) + " -> " + text(made));
    return made;
}

// Vertex and pixel shaders are both destroyed through this call, so the type is logged to tell
// them apart.
void recording_device::destroy_shader(native_shader shader) {
    log.add("destroy_shader", join(text(shader), number(shader.type)));
}

void recording_device::destroy_shading_program(native_shading_program program) {
    log.add("destroy_shading_program", text(program));
}

const void* recording_device::vertex_input_info(native_shading_program program) {
    log.add("vertex_input_info", text(program));
    return nullptr;
}

native_buffer recording_device::create_buffer(const buffer_desc& desc,
                                              const subresource_data* initial) {
    const native_buffer made{next_handle()};
    // The storage starts as zeros, which is what a buffer without initial data keeps.
    std::vector<unsigned char> bytes(desc.byte_size);
    if (initial != nullptr && initial->data != nullptr) {
        // Copies the full byte_size, so the initial data must be at least that long. The caller
        // may free it once this returns.
        std::memcpy(bytes.data(), initial->data, bytes.size());
    }
    m_buffers.emplace(made.pointer, std::move(bytes));
    log.add("create_buffer", join(describe(desc), data_text(initial)) + " -> " + text(made));
    return made;
}

void recording_device::update_buffer(native_buffer buffer, std::uint32_t offset,
                                     std::uint32_t size, const void* data) {
    log.add("update_buffer", join(text(buffer), offset, size));
    // The call is logged even for an unknown handle, but then nothing is written. For a known
    // buffer, offset plus size must stay within its byte_size, as the copy has no check of its
    // own.
    if (auto* bytes = buffer_bytes(buffer)) {
        std::memcpy(bytes->data() + offset, data, size);
    }
}

// The pixels are not kept, so mapping a texture later finds no bytes.
native_texture recording_device::create_texture(const texture_desc& desc,
                                                const subresource_data* initial) {
    const native_texture made{next_handle()};
    log.add("create_texture", join(describe(desc), data_text(initial)) + " -> " + text(made));
    return made;
}

void recording_device::destroy_buffer(native_buffer buffer) {
    // Frees the bytes, so pointers obtained from map end here. Erasing a handle that has no entry
    // does nothing, and the call is still logged.
    m_buffers.erase(buffer.pointer);
    log.add("destroy_buffer", text(buffer));
}

void recording_device::destroy_texture(native_texture texture) {
    log.add("destroy_texture", text(texture));
}

void recording_device::destroy_view(native_view view) { log.add("destroy_view", text(view)); }

native_parameter_binding_table recording_device::create_parameter_binding_table(
    std::uint32_t entry_count, std::uint32_t kind, native_shading_program program) {
    const native_parameter_binding_table made{next_handle()};
    log.add("create_parameter_binding_table",
            join(entry_count, kind, text(program)) + " -> " + text(made));
    return made;
}

void recording_device::destroy_parameter_binding_table(native_parameter_binding_table table) {
    log.add("destroy_parameter_binding_table", text(table));
}

void recording_device::bind_parameters_native(native_parameter_binding_table table,
                                              shader_input_source_list inputs,
                                              native_shading_program program, int entry) {
    // Appends one vector per call, in call order, even for an empty list. The log entry holds only
    // the number of inputs, so a test that needs the inputs themselves looks here.
    bound_inputs.emplace_back(inputs.begin(), inputs.end());
    log.add("bind_parameters_native", join(text(table), inputs.size(), text(program), entry));
}

} // namespace vyre::graphics::testing
