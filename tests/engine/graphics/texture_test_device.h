/*
 * Requests to load a texture go through the nested factory to the test's function, which also
 * receives the owning device. Texture creation goes on to the recording base class unless the
 * failure switch is set. The device owns the factory, and the factory refers back to the device,
 * which fixes the order of teardown.
 */
#pragma once
// A recording device whose resource factory loads textures through a function the test
// chooses (the shared DDS loader, or a fake), and which can be told to fail texture
// creation. Test-only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>

#include "engine/graphics/texture.h"
#include "tests/engine/graphics/support/recording_device.h"

namespace vyre::graphics::testing {

class texture_test_device : public recording_device {
public:
    using loader = std::function<std::shared_ptr<texture>(
        device& owner, const std::filesystem::path& path, std::uint32_t format, int halve_count)>;

    explicit texture_test_device(loader load = {}) {
        m_factory = std::make_unique<factory>(*this, std::move(load));
    }
    // Ends the factory while the device is still whole, because pooled textures are destroyed
    // through calls on that device.
    ~texture_test_device() override { m_factory.reset(); }

    graphics::resource_factory* resource_factory() override { return m_factory.get(); }

    native_texture create_texture(const texture_desc& desc,
                                  const subresource_data* initial) override {
        if (!fail_textures) return recording_device::create_texture(desc, initial);
        // The attempt is logged under the usual name, so a failed creation still shows up in the
        // log.
        log.add("create_texture", "failed");
        return {};
    }

    bool fail_textures = false;

private:
    class factory : public graphics::resource_factory {
    public:
        factory(device& owner, loader load) : resource_factory(owner), m_owner(owner),
                                              m_load(std::move(load)) {}
        std::shared_ptr<texture> load_texture(const std::filesystem::path& path,
                                              std::uint32_t format, int halve_count) override {
            // With no loader given, the empty std::function throws std::bad_function_call here.
            return m_load(m_owner, path, format, halve_count);
        }

    private:
        device& m_owner;
        loader m_load;
    };

    std::unique_ptr<factory> m_factory;
};

} // namespace vyre::graphics::testing
