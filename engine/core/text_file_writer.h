#pragma once
#include <string>

#include "engine/core/text_writer.h"
#include "platform/handles.h"

namespace vyre::logging {

// Writes text to a file that it opens on the first write (creating missing folders), so a
// log without entries creates no file. Appends to an existing file or replaces it.
class text_file_writer : public text_writer {
public:
    text_file_writer(std::wstring path, bool append);

    // Throws native_file_error with the path, in the context "opening text file failed" or
    // "Writing to text file failed".
    void write(const std::string& text) override;

private:
    void open();

    std::wstring m_path;
    bool m_append;
    win32::HANDLE m_file;
};

} // namespace vyre::logging
