#include "engine/core/exceptions.h"

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/utf8.h"
#include "engine/core/win32_error.h"
#include "platform/errors.h"
#include "tests/support/scratch_dir.h"

namespace vyre::exceptions {
namespace {

namespace fs = std::filesystem;

// A scratch folder holding the file d/x and a symbolic link to it.
class scratch_files {
public:
    scratch_files() {
        m_folder.write("d/x", "x");
        fs::create_symlink(m_folder / "d/x", m_folder / "link");
    }
    std::wstring path(const std::string& rel) const { return from_utf8((m_folder / rel).string()); }

private:
    vyre::testing::scratch_dir m_folder;
};

using context_ptr = std::shared_ptr<const context>;
using maker = std::function<std::vector<context_ptr>(const scratch_files&)>;

context_ptr str(const char* text) { return std::make_shared<string_context>(text); }
context_ptr file(std::wstring path) { return std::make_shared<file_path_context>(std::move(path)); }
context_ptr pos(std::shared_ptr<const source_file> f, std::uint64_t p) {
    return std::make_shared<text_file_position_context>(std::move(f), p);
}

struct supersede_case {
    const char* name;
    maker make;
    std::vector<int> kept; // indices into the made sequence, in list order
};

std::shared_ptr<const source_file> src(const scratch_files& s) {
    return std::make_shared<source_file>(source_file{s.path("d/x")});
}

const supersede_case k_cases[] = {
    {"same_string_twice", [](auto&) { return std::vector{str("A"), str("A")}; }, {1}},
    {"string_between", [](auto&) { return std::vector{str("A"), str("B"), str("A")}; }, {0, 1, 2}},
    {"file_then_position", [](auto& s) { return std::vector{file(s.path("d/x")), pos(src(s), 3)}; }, {1}},
    {"position_then_file", [](auto& s) { return std::vector{pos(src(s), 3), file(s.path("d/x"))}; }, {0}},
    {"two_positions", [](auto& s) { return std::vector{pos(src(s), 3), pos(src(s), 4)}; }, {0, 1}},
    {"same_position", [](auto& s) { return std::vector{pos(src(s), 3), pos(src(s), 3)}; }, {1}},
    {"equivalent_paths", [](auto& s) { return std::vector{file(s.path("d/x")), file(s.path("d/./x"))}; }, {1}},
    {"symlink", [](auto& s) { return std::vector{file(s.path("d/x")), file(s.path("link"))}; }, {1}},
    {"missing_files", [](auto& s) { return std::vector{file(s.path("nope1")), file(s.path("nope2"))}; }, {0, 1}},
    {"string_then_file", [](auto& s) { return std::vector{str("A"), file(s.path("d/x"))}; }, {0, 1}},
};

class supersede : public ::testing::TestWithParam<supersede_case> {};

TEST_P(supersede, keeps_expected_contexts) {
    scratch_files scratch;
    const auto made = GetParam().make(scratch);
    any_error error("M");
    for (const auto& c : made) error.add_context(c);
    std::vector<context_ptr> expected;
    for (int i : GetParam().kept) expected.push_back(made[i]);
    EXPECT_EQ(error.contexts(), expected);
}

INSTANTIATE_TEST_SUITE_P(table, supersede, ::testing::ValuesIn(k_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(contextual_exception, what_lists_contexts_last_first) {
    any_error error("M");
    EXPECT_STREQ(error.what(), "M");
    error.add_text_context("A");
    error.add_text_context("B");
    EXPECT_STREQ(error.what(), "B: A: M");
    any_error empty("");
    empty.add_text_context("A");
    empty.add_text_context("B");
    EXPECT_STREQ(empty.what(), "B: A: ");
}

TEST(contextual_exception, copies_share_contexts_and_keep_own_message) {
    any_error error("M");
    error.add_text_context("A");
    any_error copy(error);
    copy.set_message("N");
    EXPECT_STREQ(error.what(), "A: M");
    EXPECT_STREQ(copy.what(), "A: N");
    EXPECT_EQ(copy.contexts().front(), error.contexts().front());
}

TEST(contextual_exception, location_context_text) {
    any_error error("");
    error.add_location_context("f.cpp", 12, "fn", "expr");
    EXPECT_EQ(error.contexts().back()->text(),
              "File: f.cpp\nLine: 12\nFunction: fn\n\nExpression: expr");
}

TEST(contextual_exception, position_context_text_and_non_ascii_path) {
    auto f = std::make_shared<source_file>(source_file{L"dir/caf\u00e9.txt"});
    text_file_position_context c(f, 12);
    EXPECT_EQ(c.text(), "dir/caf\xC3\xA9.txt(12)");
    file_path_context p(L"caf\u00e9");
    EXPECT_EQ(p.text(), "caf\xC3\xA9");
}

TEST(win32_error, texts) {
    win32::SetLastError(5);
    const std::string denied = system_message(5);
    ASSERT_GE(denied.size(), 2u);
    EXPECT_EQ(denied.substr(denied.size() - 2), "\r\n");
    EXPECT_EQ(std::string(win32_error("CreateMutexEx").what()), "CreateMutexEx failed: " + denied);
    EXPECT_EQ(std::string(win32_error(5, "CreateMutexEx").what()), "CreateMutexEx failed: " + denied);
    EXPECT_EQ(std::string(win32_error("WaitForSingleObjectEx", "mutex").what()),
              "WaitForSingleObjectEx: mutex " + denied);
    EXPECT_STREQ(win32_error(0xDEAD, "X").what(), "X failed: Failed to retrieve error information");
}

} // namespace
} // namespace vyre::exceptions

#include "engine/core/io_errors.h"
#include "engine/core/light_mutex.h"
#include "platform/faults.h"

namespace vyre {
namespace {

TEST(io_errors, messages_and_context_order) {
    auto path = std::make_shared<exceptions::file_path_context>(L"dir/f.txt");
    native_file_error opened(ENOENT, path);
    opened.add_text_context("opening text file failed");
    EXPECT_EQ(std::string(opened.what()),
              "opening text file failed: dir/f.txt: " + errno_text(ENOENT));
    EXPECT_EQ(std::string(native_file_error(-3, "decompress()").what()),
              "decompress() -3: " + errno_text(-3));
    EXPECT_STREQ(eof_reached(4, path).what(),
                 "dir/f.txt: Unexpected end-of-file: failed to read 4 bytes");
}

TEST(light_mutex, construction_failure_is_reported) {
    win32::faults::fail_next("InitializeCriticalSectionEx", 8);
    EXPECT_THROW(
        {
            try {
                concurrent::light_mutex m;
            } catch (const exceptions::any_error& e) {
                EXPECT_STREQ(e.what(), "light_mutex construction failed");
                throw;
            }
        },
        exceptions::any_error);
    concurrent::light_mutex m;
    concurrent::light_lock lock(m);
}

} // namespace
} // namespace vyre
