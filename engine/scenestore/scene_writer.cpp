/*
 * Numbers everything a scene reaches before the first byte is written, then writes chunks that
 * refer to each other by those numbers. The writer's constructor fills the item table first, takes
 * geometries and constraints from the items, and then materials from the scene's table and the
 * geometries. The write pass looks numbers up, so a chunk may name an object that comes later in
 * the file. One context is shared by the nested writers, carrying the material table and the item
 * numbers.
 */
#include "engine/scenestore/scene_writer.h"

#include <cstdio>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/data_output_stream.h"
#include "engine/core/exceptions.h"
#include "engine/core/native_file_output_stream.h"
#include "engine/core/output_stream.h"
#include "engine/core/utf8.h"
#include "engine/scenestore/iff_chunk_reader.h"
#include "engine/scenestore/iff_chunk_writer.h"
#include "engine/scenestore/implicit_geometry.h"
#include "engine/scenestore/mesh.h"
#include "engine/scenestore/parameter_node.h"
#include "engine/scenestore/read_context.h"
#include "engine/scenestore/scene_geometry.h"
#include "engine/scenestore/scenestore_exception.h"

namespace vyre::scenestore {

namespace {

// Numbers objects by identity in order of first appearance, from 1.
template <typename T>
class numbering {
public:
    // False means null or already numbered. Callers that walk a graph use it as their visited
    // test. Adding A, B, A gives 1, 2 and false.
    bool add(const std::shared_ptr<T>& object) {
        if (!object || m_numbers.count(object.get()) != 0) return false;
        m_objects.push_back(object);
        // Taken after the push, so the number is the vector position plus one and 0 stays free for
        // "none".
        m_numbers.emplace(object.get(), static_cast<std::uint32_t>(m_objects.size()));
        return true;
    }
    std::uint32_t of(const T* object) const {
        const auto found = m_numbers.find(object);
        return found == m_numbers.end() ? 0 : found->second;
    }
    const std::vector<std::shared_ptr<T>>& objects() const { return m_objects; }

private:
    // Shared ownership keeps each address used as a key alive, so it cannot be reused by another
    // object while numbering.
    std::vector<std::shared_ptr<T>> m_objects;
    // Used for lookup and not for iteration, so the order of addresses never reaches the output.
    std::map<const T*, std::uint32_t, std::less<const T*>> m_numbers;
};

void write_parameters(iff_chunk_writer& chunk, const parameter_collection& parameters,
                      write_context& context) {
    for (const std::shared_ptr<parameter_node>& node : parameters) {
        iff_chunk_writer parn = chunk.begin(chunk_id("PARN"));
        node->write(parn, context);
        parn.end_chunk();
    }
}

void write_u32_chunk(iff_chunk_writer& chunk, std::uint32_t id, std::uint32_t value) {
    iff_chunk_writer body = chunk.begin(id);
    body.write_u32(value);
    body.end_chunk();
}

void write_string_chunk(iff_chunk_writer& chunk, std::uint32_t id, const std::string& text) {
    iff_chunk_writer body = chunk.begin(id);
    body.write_string(text);
    body.end_chunk();
}

class scene_writer {
public:
    // The steps depend on each other in this order, and a missing root is refused before anything
    // is numbered.
    explicit scene_writer(const scene& source) : m_scene(source) {
        if (!source.root) throw scenestore_exception("Scene has no root item");
        number_items();
        number_geometries_and_constraints();
        collect_materials();
        m_context.materials = &m_materials;
        // Nested writers receive the context and not this class, so the item numbers are copied
        // there once they are final.
        for (const std::shared_ptr<item>& it : m_items.objects()) {
            m_context.item_indices.emplace(it.get(), m_items.of(it.get()));
        }
    }

    void write(iff_chunk_writer& file) {
        iff_chunk_writer form = file.begin(chunk_id("FORM"));
        form.write_u32(chunk_id("VSCS"));
        for (const std::shared_ptr<material>& m : m_materials.materials()) write_material(form, *m);
        for (const std::shared_ptr<geometry>& g : m_geometries.objects()) {
            iff_chunk_writer chunk = form.begin(chunk_id("GEOM"));
            write_geometry(chunk, *g, m_context);
            chunk.end_chunk();
        }
        for (const std::shared_ptr<item>& it : m_items.objects()) write_item(form, *it);
        for (const std::shared_ptr<constraint>& c : m_constraints.objects()) write_constraint(form, *c);
        for (const auto& [name, members] : m_scene.groups) write_group(form, name, members);
        write_parameters(form, m_scene.parameters, m_context);
        // The root is the first item added, so its number is 1.
        write_u32_chunk(form, chunk_id("ROOT"), 1);
        form.end_chunk();
    }

private:
    // With root children A and B, and C under A, the stack starts as B, A. A gets 2 and pushes C,
    // C gets 3, then B gets 4.
    void number_subtree(const std::shared_ptr<item>& top) {
        if (!m_items.add(top)) return;
        // Pre-order without recursion: children pushed in reverse come out in list order.
        std::vector<std::shared_ptr<item>> stack(top->children().rbegin(), top->children().rend());
        while (!stack.empty()) {
            const std::shared_ptr<item> next = std::move(stack.back());
            stack.pop_back();
            // An item met before is dropped along with its subtree, which also ends the walk if
            // links repeat.
            if (!m_items.add(next)) continue;
            stack.insert(stack.end(), next->children().rbegin(), next->children().rend());
        }
    }

    // Items outside the tree may themselves have deformers or constraints naming further items, so
    // the search goes on until a full pass adds nothing. It ends because an item is added at most
    // once.
    void number_items() {
        number_subtree(m_scene.root);
        for (;;) {
            const std::size_t before = m_items.objects().size();
            for (const auto& [name, members] : m_scene.groups) {
                for (const std::shared_ptr<item>& member : members) number_subtree(member);
            }
            // The size is read again each time round, so items appended by the body are visited in
            // the same pass.
            for (std::size_t i = 0; i < m_items.objects().size(); ++i) {
                // A copy, not a reference: number_subtree can grow the vector and move its
                // elements.
                const std::shared_ptr<item> it = m_items.objects()[i];
                for (const item_deformer& deformer : it->deformers()) {
                    // An expired target locks to null, which add refuses.
                    number_subtree(deformer.target.lock());
                }
                if (it->constraint()) {
                    for (const std::weak_ptr<item>& target : it->constraint()->targets()->entries()) {
                        number_subtree(target.lock());
                    }
                }
            }
            if (m_items.objects().size() == before) break;
        }
    }

    // Needs the complete item list. An object shared by several items keeps one number, and items
    // without one pass a null that is ignored.
    void number_geometries_and_constraints() {
        for (const std::shared_ptr<item>& it : m_items.objects()) {
            m_geometries.add(it->geometry());
            m_constraints.add(it->constraint());
        }
    }

    // The scene's table first, then what the geometries use, the empty material left out
    // (it is index 0 in the file).
    void collect_materials() {
        for (const std::shared_ptr<material>& m : m_scene.materials.materials()) add_material(m);
        for (const std::shared_ptr<geometry>& g : m_geometries.objects()) {
            if (const auto* m = dynamic_cast<const mesh*>(g.get())) {
                for (const polygon* p : m->polygons()) add_material(p->material);
            } else if (const auto* i = dynamic_cast<const implicit_geometry*>(g.get())) {
                for (const std::shared_ptr<material>& each : i->materials().materials()) {
                    add_material(each);
                }
            }
        }
    }

    // Skipping materials already present keeps each at the place of its first appearance.
    void add_material(const std::shared_ptr<material>& m) {
        if (m && !m_materials.contains(m.get())) m_materials.add(m);
    }

    void write_material(iff_chunk_writer& form, const material& m) {
        iff_chunk_writer chunk = form.begin(chunk_id("MTRL"));
        write_string_chunk(chunk, chunk_id("NAME"), m.name());
        write_parameters(chunk, m.parameters(), m_context);
        chunk.end_chunk();
    }

    // Gives 0 for a target that has expired or was never numbered.
    std::uint32_t item_number(const std::weak_ptr<item>& entry) const {
        const std::shared_ptr<item> it = entry.lock();
        return it ? m_items.of(it.get()) : 0;
    }

    void write_item(iff_chunk_writer& form, const item& it) {
        iff_chunk_writer chunk = form.begin(chunk_id("ITEM"));
        write_string_chunk(chunk, chunk_id("NAME"), it.name());
        const std::shared_ptr<item> parent = it.parent();
        if (parent && &it != m_scene.root.get()) {
            // An item reached through a group, deformer or constraint can have a parent that was
            // not numbered; it is then written without PRNT. The root never gets one, even if it
            // has a parent.
            if (const std::uint32_t number = m_items.of(parent.get())) {
                write_u32_chunk(chunk, chunk_id("PRNT"), number);
            }
        }
        if (it.geometry()) write_u32_chunk(chunk, chunk_id("GEOM"), m_geometries.of(it.geometry().get()));
        if (it.constraint()) write_u32_chunk(chunk, chunk_id("CNST"), m_constraints.of(it.constraint().get()));
        write_transformation_chunk(chunk, chunk_id("LTRN"), it.local_transformation());
        write_transformation_chunk(chunk, chunk_id("BLTR"), it.base_transformation());
        write_parameters(chunk, it.parameters(), m_context);
        for (const item_deformer& deformer : it.deformers()) {
            iff_chunk_writer sdfr = chunk.begin(chunk_id("SDFR"));
            // The target number comes first, then the matrix. An expired target still writes 0, so
            // the layout does not change.
            sdfr.write_u32(item_number(deformer.target));
            for (float value : deformer.matrix) sdfr.write_f32(value);
            sdfr.end_chunk();
        }
        chunk.end_chunk();
    }

    void write_transformation_chunk(iff_chunk_writer& chunk, std::uint32_t id,
                                    const std::shared_ptr<transformation>& t) {
        // An absent transformation is shown by leaving its chunk out.
        if (!t) return;
        iff_chunk_writer body = chunk.begin(id);
        write_transformation(body, *t, m_context);
        body.end_chunk();
    }

    void write_constraint(iff_chunk_writer& form, const constraint& c) {
        iff_chunk_writer chunk = form.begin(chunk_id("CNST"));
        const std::vector<std::weak_ptr<item>>& targets = c.targets()->entries();
        // The count includes expired targets, and each of them is written as 0, so count and
        // positions agree. Three targets numbered 4, expired and 7 give 3, 4, 0, 7.
        chunk.write_u32(static_cast<std::uint32_t>(targets.size()));
        for (const std::weak_ptr<item>& target : targets) chunk.write_u32(item_number(target));
        chunk.end_chunk();
    }

    void write_group(iff_chunk_writer& form, const std::string& name,
                     const std::vector<std::shared_ptr<item>>& members) {
        iff_chunk_writer chunk = form.begin(chunk_id("GRP "));
        write_string_chunk(chunk, chunk_id("NAME"), name);
        for (const std::shared_ptr<item>& member : members) {
            // A null member is kept as 0, so the later members hold their places.
            write_u32_chunk(chunk, chunk_id("IREF"), member ? m_items.of(member.get()) : 0);
        }
        chunk.end_chunk();
    }

    // Held by reference: the scene must outlive the writer and stay unchanged between construction
    // and write, or objects added meanwhile would have no number.
    const scene& m_scene;
    numbering<item> m_items;
    numbering<geometry> m_geometries;
    numbering<constraint> m_constraints;
    // The context points at this member, so a copied writer would still refer to the table of the
    // one it was copied from.
    material_table m_materials;
    write_context m_context;
};

} // namespace

void write_scene(random_access_output_stream& stream, const scene& source) {
    // Built before the output objects, so a scene without a root raises before any byte goes out.
    scene_writer writer(source);
    data_output_stream data(stream, byte_order::big);
    iff_chunk_writer file(data, stream);
    writer.write(file);
    data.flush();
}

void write_scene_file(const std::wstring& path, const scene& source) {
    const std::wstring temporary = path + L".partial";
    try {
        {
            // The inner block destroys the stream before the rename, and on an exception before
            // the removal, so neither acts on a file this function still holds open.
            native_file_output_stream stream(temporary);
            write_scene(stream, source);
            stream.flush();
        }
        // A failed rename throws inside the try, so the temporary file is removed in that case
        // too.
        if (std::rename(to_utf8(temporary).c_str(), to_utf8(path).c_str()) != 0) {
            throw scenestore_exception("Cannot rename \"" + to_utf8(temporary) + "\" to \"" +
                                       to_utf8(path) + "\"");
        }
    } catch (...) {
        // The result is ignored so that the caller gets the original error, even when there was no
        // file to remove.
        std::remove(to_utf8(temporary).c_str());
        throw;
    }
}

} // namespace vyre::scenestore
