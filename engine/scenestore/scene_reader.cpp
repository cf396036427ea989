/*
 * Reads a big-endian "FORM" of type "VSCS" into a scene in two phases. The first collects the
 * top-level chunks into lists and keeps references between them as plain indices, so a chunk may
 * refer to one that comes later. The second turns the indices into links: items, then collections,
 * groups and the root, with external models loaded after the items if asked for, and placeholders
 * replaced last. Index 0 stands for no reference, and each list starts with an empty slot so that
 * file indices can be used directly.
 */
#include "engine/scenestore/scene_reader.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/data_input_stream.h"
#include "engine/core/exceptions.h"
#include "engine/core/file_input_stream.h"
#include "engine/core/file_lookup.h"
#include "engine/core/format.h"
#include "engine/core/input_stream.h"
#include "engine/core/logger.h"
#include "engine/core/progress_report.h"
#include "engine/core/utf8.h"
#include "engine/scenestore/animatable_value.h"
#include "engine/scenestore/iff_chunk_reader.h"
#include "engine/scenestore/parameter_node.h"
#include "engine/scenestore/read_context.h"
#include "engine/scenestore/scene_geometry.h"
#include "engine/scenestore/scenestore_exception.h"

namespace vyre::scenestore {

namespace {

// Deeper item trees are rejected: path, local_to_world, clone and the destruction of the
// tree recurse once per level.
constexpr std::size_t max_item_depth = 1024;

// The references of one item as read from the file, with 0 for none. The entry at position i
// belongs to m_items[i], and its deformers run parallel to the item's own deformers().
struct pending_item {
    std::uint32_t parent = 0;
    std::uint32_t geometry = 0;
    std::uint32_t constraint = 0;
    std::vector<std::uint32_t> deformers;
};

// Reads one scene per object, since the lists are never cleared. m_context points into the
// object's own members, so a copy would still refer to the original's; a nested file gets a reader
// of its own instead.
class scene_reader {
public:
    scene_reader(progress_report& progress, bool load_external, std::wstring folder,
                 std::vector<std::string> chain)
        : m_progress(progress), m_load_external(load_external), m_folder(std::move(folder)),
          m_chain(std::move(chain)) {
        m_context.materials = &m_scene->materials;
        m_context.pending_collections = &m_pending_collections;
        m_context.progress = &m_progress;
        // The path of the open chunks is added once, here, rather than by the first value
        // source that fails.
        m_context.source_nesting = 1;
    }

    // The order of the steps matters. Parents are checked and linked first, and placeholders are
    // looked up from the root, so the root and the groups must be resolved and any external models
    // adopted by then. The catch adds the chunk path to errors that can carry one and rethrows the
    // same object; other exceptions pass unchanged.
    std::shared_ptr<scene> read(bounded_input_stream& stream) {
        try {
            m_progress.message("Reading scene");
            data_input_stream data(stream, byte_order::big);
            iff_chunk_reader file(data, stream);
            iff_chunk_reader form = open_form(data, stream, file);
            form.for_each_child(m_context, [&](iff_chunk_reader& child) { read_top(child); });
            resolving("FORM/ITEM", [&] { resolve_items(); });
            if (m_load_external) load_external_models();
            resolving("FORM/ITEM", [&] { resolve_collections(); });
            resolving("FORM/GRP ", [&] { resolve_groups(); });
            resolving("FORM/ROOT", [&] { resolve_root(); });
            replace_placeholders();
            form.close();
        } catch (exceptions::contextual_exception& error) {
            add_chunk_path_context(error, m_context);
            throw;
        }
        return m_scene;
    }

private:
    // Indices are resolved once the whole form is read, so no chunk is open any more: an
    // error names the chunks the indices came from.
    template <typename Step>
    void resolving(const char* chunks, Step step) {
        m_context.error_path = chunks;
        step();
        // Reached only when the step succeeds. On an exception the path stays set, so that the
        // catch in read can still use it.
        m_context.error_path.reset();
    }

    static iff_chunk_reader open_form(data_input_stream& data, bounded_input_stream& stream,
                                      iff_chunk_reader& file) {
        // The position is kept because file.open() has to read the whole chunk header again after
        // the id has been looked at.
        const std::uint64_t start = stream.tell();
        // The id alone first, so that a short file fails on the bytes it lacks.
        if (data.read_u32() != chunk_id("FORM")) throw_not_scene();
        stream.seek(start);
        iff_chunk_reader form = file.open();
        // The size is tested first, so the type is not read from a chunk too short to hold it. The
        // form is returned just behind its type, where the child chunks begin.
        if (form.size() < 4 || form.read_u32() != chunk_id("VSCS")) throw_not_scene();
        return form;
    }

    [[noreturn]] static void throw_not_scene() {
        throw exceptions::any_error("Not an vyre scenestore file");
    }

    // Items, geometries and constraints are numbered by their order among chunks of their own
    // kind, so each one must be added to its list even if nothing refers to it. Unknown ids are
    // skipped, and a second "ROOT" replaces the first.
    void read_top(iff_chunk_reader& chunk) {
        switch (chunk.id()) {
        case chunk_id("ITEM"): read_item(chunk); break;
        case chunk_id("GEOM"): m_geometries.push_back(read_geometry(chunk, m_context)); break;
        case chunk_id("MTRL"): read_material(chunk); break;
        case chunk_id("CNST"): read_constraint(chunk); break;
        case chunk_id("GRP "): read_group(chunk); break;
        case chunk_id("PARN"): m_scene->parameters.insert(read_node(chunk)); break;
        case chunk_id("ROOT"): m_root = chunk.read_u32(); break;
        default: break;
        }
    }

    std::shared_ptr<parameter_node> read_node(iff_chunk_reader& chunk) {
        auto node = std::make_shared<parameter_node>();
        node->read(chunk, m_context);
        return node;
    }

    void read_item(iff_chunk_reader& chunk) {
        auto it = std::make_shared<item>();
        pending_item pending;
        chunk.for_each_child(m_context, [&](iff_chunk_reader& child) {
            switch (child.id()) {
            case chunk_id("NAME"): {
                std::string name;
                child.read_string(name);
                it->set_name(std::move(name));
                break;
            }
            case chunk_id("PRNT"):
                // A parent of 0 is ignored instead of stored: "PRNT" 3 followed by "PRNT" 0 leaves
                // 3, while 3 followed by 5 gives 5.
                if (const std::uint32_t parent = child.read_u32()) pending.parent = parent;
                break;
            case chunk_id("GEOM"): pending.geometry = child.read_u32(); break;
            case chunk_id("CNST"): pending.constraint = child.read_u32(); break;
            case chunk_id("LTRN"):
                it->set_local_transformation(read_transformation(child, m_context));
                it->notify(it->local_transformation());
                break;
            case chunk_id("BLTR"):
                it->set_base_transformation(read_transformation(child, m_context));
                break;
            case chunk_id("PARN"): {
                std::shared_ptr<parameter_node> node = read_node(child);
                // Has to come before the insert, which moves the node away. The item is only noted
                // here; its model is loaded after the whole form has been read.
                if (node->is_external_model()) m_external.push_back(it);
                it->parameters().insert(std::move(node));
                break;
            }
            case chunk_id("SDFR"): {
                // The target index goes to the pending entry and the matrix to the item, one of
                // each per chunk. resolve_items joins them again by position.
                pending.deformers.push_back(child.read_u32());
                item_deformer deformer;
                for (float& value : deformer.matrix) value = child.read_f32();
                it->deformers().push_back(deformer);
                break;
            }
            default: break;
            }
        });
        // Both lists grow together, and only after all child chunks were read, which keeps their
        // indices equal.
        m_items.push_back(std::move(it));
        m_pending.push_back(std::move(pending));
    }

    void read_material(iff_chunk_reader& chunk) {
        auto m = std::make_shared<material>();
        chunk.for_each_child(m_context, [&](iff_chunk_reader& child) {
            if (child.id() == chunk_id("NAME")) {
                std::string name;
                child.read_string(name);
                m->set_name(std::move(name));
            } else if (child.id() == chunk_id("PARN")) {
                m->parameters().insert(read_node(child));
            }
        });
        m_scene->materials.add(std::move(m));
    }

    void read_constraint(iff_chunk_reader& chunk) {
        auto c = std::make_shared<constraint>();
        // The targets wait in the same map that m_context offers to other readers, so
        // resolve_collections handles them all in one pass.
        m_pending_collections[c->targets()] = read_indices(chunk);
        m_constraints.push_back(std::move(c));
    }

    // u32 count, then the indices one at a time: a false count ends at the chunk end.
    static std::vector<std::uint32_t> read_indices(iff_chunk_reader& chunk) {
        // No space is reserved from the count, so memory grows only with indices actually read.
        const std::uint32_t count = chunk.read_u32();
        std::vector<std::uint32_t> indices;
        for (std::uint32_t i = 0; i < count; ++i) indices.push_back(chunk.read_u32());
        return indices;
    }

    void read_group(iff_chunk_reader& chunk) {
        std::string name;
        std::vector<std::uint32_t> indices;
        chunk.for_each_child(m_context, [&](iff_chunk_reader& child) {
            if (child.id() == chunk_id("NAME")) {
                child.read_string(name);
            } else if (child.id() == chunk_id("IREF")) {
                if (const std::uint32_t index = child.read_u32()) indices.push_back(index);
            }
        });
        // A later group of the same name replaces the earlier one; the members are not merged.
        m_groups[name] = std::move(indices);
    }

    // Checks the upper end only: index 0 passes and returns the null pointer in slot 0. A caller
    // that must not get null has to sort out 0 beforehand, as the code for parents, groups and the
    // root does.
    const std::shared_ptr<item>& item_at(std::uint32_t index) const {
        if (index >= m_items.size()) {
            throw exceptions::any_error(format_message(
                "Invalid item index %1% (%2% items available)", index, m_items.size()));
        }
        return m_items[index];
    }

    void resolve_items() {
        check_parents();
        // Starts at 1 to leave out the empty slot. Children are added in file order, so siblings
        // keep that order under their parent.
        for (std::size_t i = 1; i < m_items.size(); ++i) {
            const std::shared_ptr<item>& it = m_items[i];
            const pending_item& pending = m_pending[i];
            if (pending.parent != 0) item_at(pending.parent)->add_child(it);
            if (pending.constraint != 0) {
                if (pending.constraint >= m_constraints.size()) {
                    throw exceptions::any_error(
                        format_message("Invalid constraint index %1% (%2% items available)",
                                       pending.constraint, m_constraints.size()));
                }
                const std::shared_ptr<constraint>& c = m_constraints[pending.constraint];
                // The link is made in both directions, from the constraint to its owner and from
                // the item to its constraint.
                c->owner() = it;
                it->set_constraint(c);
            }
            if (pending.geometry >= m_geometries.size()) {
                throw exceptions::any_error(
                    format_message("Invalid geometry index %1% (%2% geometries available)",
                                   pending.geometry, m_geometries.size()));
            }
            // Index 0 passes the check above and sets a null geometry. Items with the same index
            // receive the same object.
            it->set_geometry(m_geometries[pending.geometry]);
            for (std::size_t d = 0; d < pending.deformers.size(); ++d) {
                it->deformers()[d].target = item_at(pending.deformers[d]);
            }
        }
    }

    // Before any link is made: every parent index valid, no cycle, no tree deeper than the
    // limit. Linking in item order, the link that closes a cycle is that of the cycle's
    // last item in the file, so that is the item named.
    void check_parents() const {
        // All indices are validated before the walk below, which follows m_pending[at].parent
        // without a range check.
        for (std::size_t i = 1; i < m_items.size(); ++i) {
            if (m_pending[i].parent != 0) item_at(m_pending[i].parent);
        }
        // A depth of 0 means not yet known; an item without a parent has depth 1. on_path holds
        // the number of the walk that last visited an item, so it need not be cleared between
        // walks.
        std::vector<std::size_t> depth(m_items.size(), 0);
        std::vector<std::size_t> on_path(m_items.size(), 0);
        std::size_t cycle_item = 0;
        std::vector<std::size_t> path;
        for (std::size_t i = 1; i < m_items.size(); ++i) {
            path.clear();
            std::size_t at = i;
            // Climbs from item i until it passes the top, meets an item of known depth, or returns
            // to an item of this same walk. Since every item on the path then receives a depth,
            // each one is put on a path only once and the total work stays linear.
            while (at != 0 && depth[at] == 0 && on_path[at] != i) {
                on_path[at] = i;
                path.push_back(at);
                at = m_pending[at].parent;
            }
            if (at != 0 && depth[at] == 0) {
                // A cycle through `at`: its members are the path from `at` on.
                const auto first = std::find(path.begin(), path.end(), at);
                // With parents 1 -> 2, 2 -> 3 and 3 -> 2 the walk from 1 collects 1, 2, 3 and
                // stops at 2. The cycle is 2 and 3, so item 3 is named; item 1 merely hangs below
                // the cycle.
                const std::size_t last = *std::max_element(first, path.end());
                if (cycle_item == 0 || last < cycle_item) cycle_item = last;
                for (auto member = path.rbegin(); member != path.rend(); ++member) {
                    // Any depth other than 0 makes later walks stop here, so the same cycle is not
                    // examined again.
                    depth[*member] = max_item_depth + 1;
                }
                continue;
            }
            std::size_t level = at == 0 ? 0 : depth[at];
            // Runs from the top down: for parents 1 -> 2, 2 -> 3 and 3 -> 0 the path is 1, 2, 3,
            // and the depths become 1 for item 3, 2 for item 2 and 3 for item 1.
            for (auto member = path.rbegin(); member != path.rend(); ++member) {
                depth[*member] = ++level;
            }
        }
        // Cycles are reported before depth, because their items were marked with a depth over the
        // limit and would otherwise be called too deep.
        if (cycle_item != 0) {
            throw scenestore_exception(format_message("Parent cycle at item \"%1%\" (index %2%)",
                                                      m_items[cycle_item]->name(), cycle_item));
        }
        for (std::size_t i = 1; i < m_items.size(); ++i) {
            if (depth[i] > max_item_depth) {
                throw scenestore_exception(
                    format_message("Item tree deeper than %1% levels at item \"%2%\" (index %3%)",
                                   max_item_depth, m_items[i]->name(), i));
            }
        }
    }

    // Items that name the same text share one loaded root through m_cache. If a model cannot be
    // read, the error is logged and the loop ends: the items after it keep no model either, but
    // the scene itself is still returned. Errors outside the try, such as from adopt_external, end
    // the whole read.
    void load_external_models() {
        for (const std::shared_ptr<item>& it : m_external) {
            const auto node = it->parameters().find("external_vyremodel");
            const std::string text = constant_value<std::string>((*node)->source()).value();
            auto cached = m_cache.find(text);
            if (cached == m_cache.end()) {
                try {
                    cached = m_cache.emplace(text, read_external(text)).first;
                } catch (const std::exception& error) {
                    logging::log(&logging::error, error.what());
                    return;
                }
            }
            it->adopt_external(cached->second);
        }
    }

    // m_chain lists the external files now being read, starting empty for the outermost scene. If
    // scene a names b and b names a, then b and a are read once each as external models, and the
    // next b is refused. That error is caught and logged by the nested reader that asked for it.
    std::shared_ptr<item> read_external(const std::string& text) {
        const std::wstring path = external_model_path(m_folder, text);
        const std::string key = absolute_path(path);
        if (std::find(m_chain.begin(), m_chain.end(), key) != m_chain.end()) {
            throw scenestore_exception("External model \"" + text +
                                       "\" refers to a file that is being read");
        }
        // A copy, so that only files nested inside this one see the new entry and two separate
        // items may still refer to the same file.
        std::vector<std::string> chain = m_chain;
        chain.push_back(key);
        file_input_stream stream(path);
        // The nested reader gets the same folder, so paths inside an external model are relative
        // to that folder and not to the model's own file.
        scene_reader nested(m_progress, true, m_folder, std::move(chain));
        // Only the item tree is taken over; the nested scene's groups and scene-level parameters
        // are not passed on.
        return nested.read(stream)->root;
    }

    void resolve_collections() {
        for (auto& [collection, indices] : m_pending_collections) {
            collection->entries().clear();
            for (std::uint32_t index : indices) {
                // Index 0 becomes an empty entry instead of being left out, so the other entries
                // keep their positions.
                collection->entries().push_back(index == 0 ? std::weak_ptr<item>() : item_at(index));
            }
        }
    }

    void resolve_groups() {
        for (const auto& [name, indices] : m_groups) {
            std::vector<std::shared_ptr<item>> members;
            for (std::uint32_t index : indices) members.push_back(item_at(index));
            m_scene->groups[name] = std::move(members);
        }
    }

    void resolve_root() {
        // True both when the form has no "ROOT" chunk and when that chunk holds 0.
        if (m_root == 0) {
            throw scenestore_exception("Scene has no root item");
        }
        m_scene->root = item_at(m_root);
    }

    // Swaps placeholders in the groups for the items their paths name, then removes placeholders
    // from the root's direct children. The groups go first, so the lookups run on the tree before
    // anything is taken out of it. A path that is not found leaves the placeholder in its group
    // with a warning.
    void replace_placeholders() {
        const std::shared_ptr<item>& root = m_scene->root;
        for (auto& [name, members] : m_scene->groups) {
            for (std::shared_ptr<item>& member : members) {
                if (!member->is_placeholder()) continue;
                const std::string target_path = member->placeholder_target();
                if (std::shared_ptr<item> target = root->find(target_path)) {
                    member = std::move(target);
                } else {
                    logging::log(&logging::warning, "referenced item " + target_path + " not found");
                }
            }
        }
        // A copy of the list, because remove_child changes the root's own list during the loop.
        const std::vector<std::shared_ptr<item>> children = root->children();
        for (const std::shared_ptr<item>& child : children) {
            if (child->is_placeholder()) root->remove_child(child);
        }
    }

    progress_report& m_progress;
    bool m_load_external;
    std::wstring m_folder;
    std::vector<std::string> m_chain;
    std::shared_ptr<scene> m_scene = std::make_shared<scene>();
    read_context m_context;
    // The shared pointers used as keys keep each collection alive until its indices are resolved.
    std::map<std::shared_ptr<weak_item_collection>, std::vector<std::uint32_t>> m_pending_collections;
    std::uint32_t m_root = 0;
    std::vector<std::shared_ptr<item>> m_items{nullptr};
    std::vector<pending_item> m_pending{pending_item{}};
    std::vector<std::shared_ptr<geometry>> m_geometries{nullptr};
    std::vector<std::shared_ptr<constraint>> m_constraints{nullptr};
    std::vector<std::shared_ptr<item>> m_external;
    std::map<std::string, std::vector<std::uint32_t>> m_groups;
    // Keyed by the text in the file, not by the resolved path, and private to this reader: a
    // nested reader starts with an empty cache.
    std::map<std::string, std::shared_ptr<item>> m_cache;
};

bool is_separator(char c) { return c == '/' || c == '\\'; }

} // namespace

std::shared_ptr<scene> read_scene(bounded_input_stream& stream, progress_report& progress,
                                  bool load_external_models, const std::wstring& folder) {
    return scene_reader(progress, load_external_models, folder, {}).read(stream);
}

// Splits the text at either kind of slash, checks each component and joins the rest below the
// folder. For folder "models/" and text "vyre\a//b" the components are a and b and the result is
// "models/a/b"; with an empty folder it is "a/b".
std::wstring external_model_path(const std::wstring& folder, const std::string& text) {
    const auto reject = [&](const char* why) {
        throw scenestore_exception("External model path \"" + text + "\" rejected: " + why);
    };
    // Must precede the next test, as front() needs a text that is not empty. reject always throws,
    // so nothing below runs after it.
    if (text.empty()) reject("empty");
    if (is_separator(text.front())) reject("absolute");
    std::vector<std::string> components;
    std::string current;
    // Goes one step past the end so that the last component is closed by the same code as the
    // others.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !is_separator(text[i])) {
            current.push_back(text[i]);
            continue;
        }
        if (current.find(':') != std::string::npos) reject("drive or root name");
        // Together with the tests for a leading slash and a colon, this keeps the joined text
        // below the folder.
        if (current == "." || current == "..") reject("relative component");
        // Empty components from doubled slashes are dropped, and so is "vyre" at any depth. A text
        // such as "vyre/" therefore ends up with no components and is rejected below.
        if (!current.empty() && current != "vyre") components.push_back(current);
        current.clear();
    }
    if (components.empty()) reject("no file name");
    std::string joined;
    for (const std::string& component : components) joined += "/" + component;
    std::wstring result = folder;
    // Every component in joined brings its own leading slash, so one at the end of the folder
    // would be doubled.
    if (!result.empty() && (result.back() == L'/' || result.back() == L'\\')) result.pop_back();
    return result + from_utf8(joined.substr(folder.empty() ? 1 : 0));
}

} // namespace vyre::scenestore
