/*
 * Pins the exact HTML that html_formatter hands to its text_writer: a header before the first row,
 * one string per log entry, and a footer when the formatter is destroyed. The fixture fixes the
 * computer name shown in the title and gives each formatter a capturing_writer, whose list of
 * writes outlives it, so tests can look at the output after destruction. A writer told to fail at
 * a chosen write covers the error paths.
 */
#include "engine/core/html_formatter.h"

#include <gtest/gtest.h>

#include "platform/system.h"
#include "tests/engine/core/log_capture.h"

namespace vyre::logging {
namespace {

using testing::capturing_writer;

const std::string k_header =
    "<head>\n<title>Log output from test-host</title>\n</head>\n<body>\n<table>\n"
    "<colgroup valign=\"top\">\n<col width=\"0*\">\n<col width=\"1*\">\n</colgroup>\n\n";
const std::string k_footer = "</table>\n</body>\n";

// The single-digit hour, minute and second make the rows show that the time is padded to 09:05:03.
log_entry entry_at_090503(const category* kind, unsigned level, std::string message = "msg") {
    log_entry entry;
    entry.message = std::move(message);
    entry.indentation = level;
    entry.category = kind;
    entry.time.calendar.tm_hour = 9;
    entry.time.calendar.tm_min = 5;
    entry.time.calendar.tm_sec = 3;
    return entry;
}

class html : public ::testing::Test {
protected:
    html() { win32::set_computer_name_for_tests(L"test-host"); }
    // Clears the override so that the name doesn't carry over into later tests.
    ~html() override { win32::set_computer_name_for_tests(std::nullopt); }

    // The argument is the number of writes that succeed before the writer throws: 0 fails the
    // header, 1 the first row, 2 the footer after one row. It has to be set before the writer is
    // moved into the formatter.
    std::unique_ptr<html_formatter> make_formatter(int fail_from_write = -1) {
        auto writer = std::make_unique<capturing_writer>(writes);
        writer->fail_from_write = fail_from_write;
        return std::make_unique<html_formatter>(std::move(writer));
    }

    // Shared with the writer, because the formatter owns the writer and destroys it together with
    // itself.
    std::shared_ptr<std::vector<std::string>> writes = std::make_shared<std::vector<std::string>>();
};

struct row_case {
    const char* name;
    const category* kind;
    unsigned level;
    const char* row;
};

// Indentation is a nested table whose first cell is 24 pixels wide per level, so level 2 gives 48
// and level 0 gives no nested table. The category adds the row colour and the prefix before the
// message, and an error also wraps time and text in a white font.
const row_case k_rows[] = {
    {"plain", nullptr, 0,
     "<tr>\n<td><tt>09:05:03</tt></td>\n<td><pre>\nmsg\n</pre></td>\n</tr>\n\n"},
    {"warning_level_2", &warning, 2,
     "<tr bgcolor=\"#ffff00\">\n<td><tt>09:05:03</tt></td>\n<td><table border=\"0\" "
     "cellspacing=\"0\" cellpadding=\"0\"><tr><td width=\"48\"></td><td><pre>\nWarning: msg\n"
     "</pre></td></tr></table></td>\n</tr>\n\n"},
    {"error", &error, 0,
     "<tr bgcolor=\"#ff0000\">\n<td><tt><font color=\"#ffffff\">09:05:03</font></tt></td>\n"
     "<td><font color=\"#ffffff\"><pre>\nError: msg\n</pre></font></td>\n</tr>\n\n"},
    {"error_level_1", &error, 1,
     "<tr bgcolor=\"#ff0000\">\n<td><tt><font color=\"#ffffff\">09:05:03</font></tt></td>\n"
     "<td><table border=\"0\" cellspacing=\"0\" cellpadding=\"0\"><tr><td width=\"24\"></td><td>"
     "<font color=\"#ffffff\"><pre>\nError: msg\n</pre></font></td></tr></table></td>\n</tr>\n\n"},
};

// Takes the parameter interface alone, since TestWithParam would bring in a second Test base next
// to the one from html.
class golden_row : public html, public ::testing::WithParamInterface<row_case> {};

TEST_P(golden_row, is_written_in_one_piece_after_the_header) {
    // The temporary formatter dies at the end of this statement, so the footer is already in the
    // list when the size is checked.
    make_formatter()->write(entry_at_090503(GetParam().kind, GetParam().level));
    ASSERT_EQ(writes->size(), 3u);
    EXPECT_EQ((*writes)[0], k_header);
    EXPECT_EQ((*writes)[1], GetParam().row);
    EXPECT_EQ((*writes)[2], k_footer);
}

INSTANTIATE_TEST_SUITE_P(table, golden_row, ::testing::ValuesIn(k_rows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(html, header_once_and_footer_last) {
    auto formatter = make_formatter();
    formatter->write(entry_at_090503(nullptr, 0, "one"));
    formatter->write(entry_at_090503(nullptr, 0, "two"));
    EXPECT_EQ(writes->size(), 3u);
    formatter.reset();
    ASSERT_EQ(writes->size(), 4u);
    EXPECT_EQ(writes->front(), k_header);
    EXPECT_EQ(writes->back(), k_footer);
}

TEST_F(html, nothing_without_rows) {
    // The header waits for the first entry, so a formatter that never gets one leaves no output at
    // all, not even a footer.
    make_formatter().reset();
    EXPECT_TRUE(writes->empty());
}

TEST_F(html, markup_in_messages_is_kept) {
    make_formatter()->write(entry_at_090503(nullptr, 0, "<b>&"));
    ASSERT_GE(writes->size(), 2u);
    EXPECT_NE((*writes)[1].find("<pre>\n<b>&\n</pre>"), std::string::npos);
}

TEST_F(html, no_footer_after_a_failed_header_and_a_failed_footer_is_dropped) {
    auto formatter = make_formatter(0);
    EXPECT_THROW(formatter->write(entry_at_090503(nullptr, 0)), std::runtime_error);
    EXPECT_TRUE(writes->empty());
    formatter.reset(); // no header was written, so no footer is tried

    formatter = make_formatter(2); // header and row, then the footer fails
    formatter->write(entry_at_090503(nullptr, 0));
    // The footer is written during destruction, where an escaping exception would end the program,
    // so the formatter has to swallow the writer's error.
    EXPECT_NO_THROW(formatter.reset());
    EXPECT_EQ(writes->size(), 2u);
}

} // namespace
} // namespace vyre::logging
