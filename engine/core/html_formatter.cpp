/*
 * Writes log entries as rows of an HTML table. The first entry triggers the header, and the flag
 * set then tells the destructor whether a footer is due, so a formatter that saw no entry writes
 * nothing. Each row is assembled completely in memory before it goes to the writer.
 */
#include "engine/core/html_formatter.h"

#include <cstdio>

#include "engine/core/computer_name.h"
#include "engine/core/format.h"

namespace vyre::logging {
namespace {

// Used as a format pattern, so a literal percent sign in it would have to be doubled.
const char* const k_header =
    "<head>\n<title>Log output from %1%</title>\n</head>\n<body>\n<table>\n"
    "<colgroup valign=\"top\">\n<col width=\"0*\">\n<col width=\"1*\">\n</colgroup>\n\n";
const char* const k_footer = "</table>\n</body>\n";
const char* const k_white = "<font color=\"#ffffff\">";

std::string time_of_day(const local_time& time) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.calendar.tm_hour,
                  time.calendar.tm_min, time.calendar.tm_sec);
    return text;
}

} // namespace

html_formatter::html_formatter(std::unique_ptr<text_writer> writer)
    : text_formatter_base(std::move(writer)) {}

html_formatter::~html_formatter() {
    if (!m_header_written) {
        return;
    }
    try {
        writer()->write(k_footer);
    } catch (...) {
        // A destructor must not throw, and there is nowhere left to report to.
    }
}

void html_formatter::format(const log_entry& entry) {
    if (!m_header_written) {
        writer()->write(format_message(k_header, computer_name()));
        // Set only after the write succeeded: if it throws, the next entry tries the header again.
        m_header_written = true;
    }
    writer()->write(row(entry));
}

std::string html_formatter::row(const log_entry& entry) const {
    // Categories are recognised by the address of the category object, not by its contents.
    const bool is_error = entry.category == &error;
    const bool is_warning = entry.category == &warning;
    const bool indented = entry.indentation > 0;
    std::string text;
    text += is_warning ? "<tr bgcolor=\"#ffff00\">\n" : is_error ? "<tr bgcolor=\"#ff0000\">\n" : "<tr>\n";

    text += "<td>";
    if (m_preformatted) text += "<tt>";
    if (is_error) text += k_white;
    text += time_of_day(entry.time);
    if (is_error) text += "</font>";
    if (m_preformatted) text += "</tt>";
    text += "</td>\n";

    if (indented) {
        // Indentation is a nested table whose first cell is an empty spacer: level 2 at 24 pixels
        // gives a width of 48. The same flag picks the matching closing tags below.
        text += format_message(
            "<td><table border=\"0\" cellspacing=\"0\" cellpadding=\"0\"><tr><td width=\"%1%\"></td><td>",
            entry.indentation * m_pixels_per_level);
    } else {
        text += "<td>";
    }
    if (is_error) text += k_white;
    if (m_preformatted) text += "<pre>";
    text += "\n";
    text += is_warning ? "Warning: " : is_error ? "Error: " : "";
    text += entry.message;
    text += "\n";
    if (m_preformatted) text += "</pre>";
    if (is_error) text += "</font>";
    text += indented ? "</td></tr></table></td>\n" : "</td>\n";
    text += "</tr>\n\n";
    return text;
}

} // namespace vyre::logging
