#!/usr/bin/env bash
# Rewrites the reference image of the renderer's lavapipe test from a fresh run. Look at the
# new image before committing it (any PAM viewer; it is 160x120 RGBA): regenerate only after
# a reviewed change of the picture, or of Mesa or LLVM.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build --preset default --target rendering_tests -j 6
RENDER_REFERENCE_OUT="$PWD/tests/engine/graphics/rendering/data/generated_scene.pam" \
  bash scripts/with-display.sh build/default/tests/engine/graphics/rendering/rendering_tests \
  --gtest_filter='vulkan_renderer.draws_the_generated_scene_as_the_reference_shows' || true
echo "Wrote tests/engine/graphics/rendering/data/generated_scene.pam"
