// The program's entry with a scripted workload instead of the test, for transcript tests
// of the entry, the run loop and the host link. Environment:
//   VYRE_SCRIPTED_RESULT  the result text ("\n" stands for a line feed)
//   VYRE_SCRIPTED_NOISE   when set, "work" also writes to std::cout, printf and descriptor 1
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <unistd.h>

#include "engine/ui/program_entry.h"
#include "tests/engine/ui/scripted_workload.h"

namespace {

std::string unescape(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            result += '\n';
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

class noisy_workload : public vyre::ui::testing::scripted_workload {
public:
    void run() override {
        std::cout << "noise from std::cout" << std::endl;
        std::printf("noise from printf\n");
        std::fflush(stdout);
        [[maybe_unused]] auto written = ::write(1, "noise from write\n", 17);
        scripted_workload::run();
    }
};

class scripted_application : public vyre::ui::application {
public:
    scripted_application(int argc, const char* const argv[]) : application("scripted", argc, argv) {}

protected:
    std::shared_ptr<vyre::ui::workload> create_workload(vyre::ui::settings_listener&) override {
        auto driven = std::getenv("VYRE_SCRIPTED_NOISE") != nullptr
                          ? std::make_shared<noisy_workload>()
                          : std::make_shared<vyre::ui::testing::scripted_workload>();
        if (const char* result = std::getenv("VYRE_SCRIPTED_RESULT")) {
            driven->result_text = unescape(result);
        }
        return driven;
    }
};

} // namespace

int main(int argc, char** argv) {
    return vyre::ui::program_main(argc, argv, [](int count, const char* const arguments[]) {
        return std::make_unique<scripted_application>(count, arguments);
    });
}
