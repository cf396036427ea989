/*
 * Gives each test a back-end of its own, made from the test's parameter, asked whether it can run
 * here, and started before the body. Tests reach the device through the fixture and describe their
 * textures with its helper. The back-end is stopped after the body, provided that its start
 * returned.
 */
#pragma once
// The device conformance suite: one fixture over a back-end, instantiated once per back-end
// (INSTANTIATE_TEST_SUITE_P(name, device_conformance, values, entry_name)). Test-only.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/graphics/resource_descs.h"
#include "tests/engine/graphics/conformance/conformance_backend.h"

namespace vyre::graphics::testing {

class device_conformance : public ::testing::TestWithParam<conformance_entry> {
protected:
    void SetUp() override {
        m_backend = GetParam().make();
        if (const std::string why = m_backend->unavailable(); !why.empty()) GTEST_SKIP() << why;
        m_backend->start();
        // Set after start has returned: TearDown runs even when SetUp skips, and must not stop a
        // back-end that never started.
        m_started = true;
    }
    void TearDown() override {
        if (m_started) m_backend->stop();
    }

    device& owner() { return m_backend->device(); }
    conformance_backend& backend() { return *m_backend; }

    static texture_desc texture_of(std::uint32_t width, std::uint32_t height, std::uint32_t format,
                                   std::uint32_t bind, std::uint32_t mips = 1) {
        texture_desc desc;
        desc.width = width;
        desc.height = height;
        desc.depth = desc.array_size = desc.sample_count = 1;
        desc.mip_levels = mips;
        desc.format = format;
        desc.bind_flags = bind;
        return desc;
    }

private:
    std::unique_ptr<conformance_backend> m_backend;
    bool m_started = false;
};


inline std::string entry_name(const ::testing::TestParamInfo<conformance_entry>& info) { return info.param.name; }

} // namespace vyre::graphics::testing
