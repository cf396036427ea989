/*
 * Sends reports to a null_progress_report through a base class pointer; the test passes as long as
 * no call throws.
 */
#include "engine/core/progress_report.h"

#include <memory>

#include <gtest/gtest.h>

namespace vyre {
namespace {

TEST(null_progress_report, accepts_every_report) {
    const std::unique_ptr<progress_report> report = std::make_unique<null_progress_report>();
    report->request_redraw();
    report->force_redraw();
    report->step(3);
    report->message("loading");
}

} // namespace
} // namespace vyre
