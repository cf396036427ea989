// Whole runs on the Direct3D APIs, headless.
#include <gtest/gtest.h>

#include "tests/graphics_test/runs/draw_call_oracle.h"
#include "tests/graphics_test/runs/host_transcript.h"
#include "tests/graphics_test/runs/run_root.h"

namespace graphics_test::testing {
namespace {

} // namespace
} // namespace graphics_test::testing
