/*
 * Passes program_main a callback that builds the application from the arguments it is given.
 */
#include "engine/ui/program_entry.h"
#include "graphics_test/graphics_test_application.h"

int main(int argc, char** argv) {
    return vyre::ui::program_main(argc, argv, [](int count, const char* const arguments[]) {
        return std::make_unique<graphics_test::graphics_test_application>(count, arguments);
    });
}
