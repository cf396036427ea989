// Feeds arbitrary bytes as one config-node document through the lexer, the processor and the
// parser, then reads every value through the typed getters. Engine errors are fine outcomes;
// crashes, hangs, sanitizer reports and stack overflows are not. No archive is mounted and
// loose files are off, so every include fails the same way on every machine.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/config_node.h"
#include "engine/core/config_node_parser.h"
#include "engine/core/exceptions.h"
#include "engine/core/file_lookup.h"

namespace {

template <typename Get>
void try_get(Get get) {
    try {
        (void)get();
    } catch (const vyre::exceptions::contextual_exception& error) {
        (void)error.what();
    }
}

void read_all(const vyre::config_node& node) {
    for (const vyre::config_node& child : node) {
        (void)node.child(child.name());
        try_get([&] { return child.get_bool(); });
        try_get([&] { return child.get_int(); });
        try_get([&] { return child.get_double(); });
        try_get([&] { return child.get_size(); });
        (void)child.get_wstring();
        read_all(child);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto file = std::make_shared<vyre::source_file>(vyre::source_file{L"fuzz.txt"});
    vyre::loose_files_allowed = false;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    vyre::config_node root;
    std::map<std::string, std::string> macros;
    try {
        vyre::config_node_parser::parse_root(root, text, file, macros);
    } catch (const vyre::exceptions::contextual_exception& error) {
        (void)error.what();
        return 0;
    }
    read_all(root);
    return 0;
}
