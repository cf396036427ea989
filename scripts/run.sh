#!/usr/bin/env bash
# The main job: builds the program and the data set, then runs graphics_test playing its
# own host ("emulate") once per graphics API on the full data set in
# build/default/tessarin: Vulkan on the display (a private Xvfb when DISPLAY is unset,
# lavapipe unless VK_DRIVER_FILES names a driver), then the Direct3D APIs headless. Each
# leg's result is kept as bin/x64/emulator_result_<leg>.xml and printed; a closing summary
# gives one line per leg. The exit status is 0 only when every leg succeeded. Tests and
# benchmarks are left to scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
repository=$PWD
# The program, and the data set it plays (generated into the run layout).
targets=(graphics_test data_set)
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target "${targets[@]}"

run_dir=build/default/tessarin/bin/x64
# leg name, settings file
legs=(
  "vulkan kolvar_emulator_settings.txt"
  "dx11 kolvar_emulator_settings_dx11.txt"
  "dx11_st kolvar_emulator_settings_dx11_st.txt"
  "dx11_1 kolvar_emulator_settings_dx11_1.txt"
  "dx12 kolvar_emulator_settings_dx12.txt"
)

# The text of a result element, found by a pattern in front of its value.
value_after() {
  sed -n "s:.*$2[^>]*>\([^<]*\)<.*:\1:p" "$1" | head -n 1 | sed 's/ *$//'
}

run_leg() {
  local leg=$1 settings=$2
  local program=(../../../graphics_test/graphics_test -e "$settings")
  if [ "$leg" = vulkan ]; then
    (cd "$run_dir" && VK_DRIVER_FILES=${VK_DRIVER_FILES:-/usr/share/vulkan/icd.d/lvp_icd.x86_64.json} \
      bash "$repository/scripts/with-display.sh" "${program[@]}")
  else
    (cd "$run_dir" && DISPLAY= "${program[@]}")
  fi
}

summary=()
overall=0
for entry in "${legs[@]}"; do
  read -r leg settings <<<"$entry"
  result=$run_dir/emulator_result_$leg.xml
  rm -f "$run_dir/emulator_result.xml" "$result"
  echo "=== $leg ($settings)"
  status=0
  run_leg "$leg" "$settings" || status=$?
  if [ "$status" -eq 0 ] && [ -f "$run_dir/emulator_result.xml" ]; then
    mv "$run_dir/emulator_result.xml" "$result"
    cat "$result"
    line="$leg: DrawcallsPerSecond $(value_after "$result" 'DrawcallsPerSecond"')"
    line+=", DrawcallsPerFrame $(value_after "$result" 'DrawcallsPerFrame"')"
    line+=", FinalFps $(value_after "$result" 'FinalFps"')"
    if [ "$leg" = vulkan ]; then
      line+=", vendor \"$(value_after "$result" '<vendor')\""
      line+=", secondary command buffers $(value_after "$result" '<used_secondary_command_buffers')"
    fi
    summary+=("$line, exit status 0")
  else
    [ "$status" -ne 0 ] || status=1
    echo "graphics_test -e $settings ended with exit status $status (reason above)." >&2
    summary+=("$leg: failed, exit status $status")
    overall=1
  fi
done

echo "=== Summary"
printf '%s\n' "${summary[@]}"
exit "$overall"
