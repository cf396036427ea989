#pragma once
// The program's application: its workload is the timeline test.
#include "engine/ui/application.h"

namespace graphics_test {

class graphics_test_application : public vyre::ui::application {
public:
    graphics_test_application(int argc, const char* const argv[]);

protected:
    std::shared_ptr<vyre::ui::workload> create_workload(vyre::ui::settings_listener& listener) override;
};

} // namespace graphics_test
