/*
 * Covers load_xml_file, which reads a file through the engine's streams and parses it into a pugi
 * document. Parse problems come back in the pugi result, while a file that can't be opened raises
 * native_file_error. The inputs are written to a scratch folder, one of them inside an archive.
 */
#include "engine/core/load_xml_file.h"

#include <gtest/gtest.h>

#include "engine/core/archive.h"
#include "engine/core/file_lookup.h"
#include "engine/core/io_errors.h"
#include "tests/engine/core/archive_test_support.h"
#include "tests/engine/core/stream_test_support.h"

namespace vyre {
namespace {

class load_xml_file_test : public ::testing::Test {
protected:
    testing::scratch_folder folder;
    pugi::xml_document document;
};

TEST_F(load_xml_file_test, drops_a_byte_order_mark) {
    const auto result = load_xml_file(document, folder.write("bom.xml", "\xEF\xBB\xBF<a/>"));
    ASSERT_TRUE(result) << result.description();
    EXPECT_STREQ(document.document_element().name(), "a");
}

TEST_F(load_xml_file_test, a_mark_alone_parses_like_an_empty_file) {
    // Dropping the three bytes of the mark leaves nothing to parse, so both files have to give the
    // same status.
    EXPECT_EQ(load_xml_file(document, folder.write("bom.xml", "\xEF\xBB\xBF")).status,
              pugi::status_no_document_element);
    EXPECT_EQ(load_xml_file(document, folder.write("empty.xml", "")).status,
              pugi::status_no_document_element);
}

TEST_F(load_xml_file_test, two_bytes_of_a_mark_reach_the_parser_unchanged) {
    const std::string bytes = "\xEF\xBB";
    pugi::xml_document direct;
    // The expected status comes from pugi itself, fed the same two bytes, so the test holds
    // whatever pugi makes of them.
    const auto expected = direct.load_buffer(bytes.data(), bytes.size());
    EXPECT_EQ(load_xml_file(document, folder.write("two.xml", bytes)).status, expected.status);
}

TEST_F(load_xml_file_test, replaces_what_the_document_held) {
    ASSERT_TRUE(load_xml_file(document, folder.write("one.xml", "<one/>")));
    ASSERT_TRUE(load_xml_file(document, folder.write("two.xml", "<two/>")));
    EXPECT_STREQ(document.first_child().name(), "two");
    // Parsing into a used document must not append: the root from the first load has to be gone.
    EXPECT_FALSE(document.child("one"));
}

TEST_F(load_xml_file_test, reads_through_the_mounted_archives) {
    // The archive is a named object so that it's still alive during the load. Its entry cfg/f.xml
    // appears below the mount point as /data/cfg/f.xml.
    const archive mounted(folder.write("x.dat", testing::build_archive(43, {{"cfg/f.xml", "<f/>"}})),
                          L"/data");
    ASSERT_TRUE(load_xml_file(document, L"/data/cfg/f.xml"));
    EXPECT_STREQ(document.document_element().name(), "f");
}

TEST_F(load_xml_file_test, a_missing_file_raises_the_stream_error) {
    EXPECT_THROW(load_xml_file(document, folder.wide("none.xml")), native_file_error);
}

} // namespace
} // namespace vyre
