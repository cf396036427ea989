/*
 * Reads the whole file into memory before touching the document, so a stream error leaves the old
 * content in place.
 */
#include "engine/core/load_xml_file.h"

#include <cstring>

#include "engine/core/file_input_stream.h"
#include "engine/core/read_whole_stream.h"

namespace vyre {

pugi::xml_parse_result load_xml_file(pugi::xml_document& document, const std::wstring& path) {
    file_input_stream stream(path);
    const std::vector<char> text = read_whole_stream(stream);
    std::size_t start = 0;
    // The length test comes first so that memcmp never reads past a shorter text.
    if (text.size() >= 3 && std::memcmp(text.data(), "\xEF\xBB\xBF", 3) == 0) {
        start = 3;
    }
    document.reset();
    // load_buffer parses its own copy, so `text` may go away on return.
    return document.load_buffer(text.data() + start, text.size() - start);
}

} // namespace vyre
