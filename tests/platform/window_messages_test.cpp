/*
 * Checks that registered message names map to stable ids and that broadcasts sent with
 * SendNotifyMessageW are recorded in order. A broadcast_recorder must exist before the send, and
 * its take() hands over what was recorded and leaves it empty.
 */
#include "platform/window_messages.h"

#include <gtest/gtest.h>

#include "platform/errors.h"

namespace win32 {
namespace {

TEST(RegisterWindowMessageW, same_name_in_any_case_gives_the_same_id) {
    const UINT id = RegisterWindowMessageW(L"VyreTestMessageA");
    // Registered messages share the range from 0xC000 to 0xFFFF, clear of WM_USER and WM_APP
    // numbers.
    EXPECT_GE(id, 0xC000u);
    EXPECT_EQ(RegisterWindowMessageW(L"VyreTestMessageA"), id);
    EXPECT_EQ(RegisterWindowMessageW(L"vyretestmessagea"), id);
    EXPECT_NE(RegisterWindowMessageW(L"VyreTestMessageB"), id);
}

TEST(RegisterWindowMessageW, empty_or_null_name_gives_zero) {
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(RegisterWindowMessageW(L""), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegisterWindowMessageW(nullptr), 0u);
}

TEST(SendNotifyMessageW, broadcasts_reach_the_observer_in_order) {
    broadcast_recorder recorder;
    const UINT id = RegisterWindowMessageW(L"VyreTestMessageA");
    // A w_param with all bits set shows that the full width arrives unchanged.
    EXPECT_EQ(SendNotifyMessageW(HWND_BROADCAST, id, static_cast<WPARAM>(-1), 0), TRUE);
    EXPECT_EQ(SendNotifyMessageW(HWND_BROADCAST, id, 5, 7), TRUE);
    EXPECT_EQ(recorder.take(), (std::vector<broadcast_message>{{id, static_cast<WPARAM>(-1), 0}, {id, 5, 7}}));
    EXPECT_TRUE(recorder.take().empty());
}

TEST(SendNotifyMessageW, only_the_broadcast_window_is_served) {
    broadcast_recorder recorder;
    // The message number is in the registered range, so the null window alone causes the refusal.
    EXPECT_EQ(SendNotifyMessageW(nullptr, 0xC000, 0, 0), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_TRUE(recorder.take().empty());
}

} // namespace
} // namespace win32
