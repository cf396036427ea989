/*
 * Gives the application its name, "graphics_test", and creates a new timeline_test as its
 * workload, passing on the address of the listener it receives.
 */
#include "graphics_test/graphics_test_application.h"

#include "graphics_test/timeline_test.h"

namespace graphics_test {

graphics_test_application::graphics_test_application(int argc, const char* const argv[])
    : application("graphics_test", argc, argv) {}

std::shared_ptr<vyre::ui::workload> graphics_test_application::create_workload(
    vyre::ui::settings_listener& listener) {
    return std::make_shared<timeline_test>(&listener);
}

} // namespace graphics_test
