// The test program's main thread gets its task-system record for the whole run, as the
// application gives it one in its constructor.
#include <gtest/gtest.h>

#include "engine/concurrent/thread_data.h"

namespace {

class record_environment : public ::testing::Environment {
public:
    void SetUp() override { vyre::concurrent::thread_data::get_or_create(); }
    void TearDown() override { vyre::concurrent::thread_data::destroy_current(); }
};

[[maybe_unused]] auto* const g_environment = ::testing::AddGlobalTestEnvironment(new record_environment);

} // namespace
