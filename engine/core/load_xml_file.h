#pragma once
#include <string>

#include <pugixml.hpp>

namespace vyre {

// Reads a text file through the file lookup (archives first), drops a UTF-8 byte-order
// mark and parses it into `document`. File errors raise the stream errors; the parse result
// is the caller's to check.
pugi::xml_parse_result load_xml_file(pugi::xml_document& document, const std::wstring& path);

} // namespace vyre
