/*
 * Settles at construction whether a path is served by an archive entry or a loose file, then sends
 * every operation through one inner stream. Callers see positions from 0 to m_size; seek adds
 * m_offset on the way in and tell subtracts it on the way out. m_position follows each read, skip
 * and seek, and limits the next read to the entry even though the archive continues behind it.
 */
#include "engine/core/mounted_file.h"

#include <algorithm>
#include <cerrno>

#include "engine/core/archive.h"
#include "engine/core/archive_scramble.h"
#include "engine/core/compressed_native_file_input_stream.h"
#include "engine/core/file_lookup.h"
#include "engine/core/io_errors.h"
#include "engine/core/native_file_input_stream.h"
#include "engine/core/utf8.h"

namespace vyre {

mounted_file::mounted_file(std::wstring path) : m_path(std::move(path)) {
    const std::string absolute = vyre::absolute_path(m_path);
    m_absolute = from_utf8(absolute);
    m_context = std::make_shared<exceptions::file_path_context>(m_absolute);
    if (open_from_archives(absolute)) {
        return;
    }
    if (!loose_files_allowed) {
        throw exceptions::any_error(m_context, errno_text(ENOENT));
    }
    m_inner = std::make_unique<native_file_input_stream>(m_path);
    // m_offset stays 0 and m_unscramble false, so the shared code passes positions and bytes
    // through unchanged. The size is fixed here; bytes appended later are not read.
    m_size = m_inner->size();
}

bool mounted_file::open_from_archives(const std::string& absolute) {
    // The first archive holding the path wins, so the order of the mounted archives decides
    // between duplicates.
    for (const archive* mounted : mounted_archives()) {
        const archive_entry* entry = mounted->find_absolute(absolute);
        if (entry == nullptr) {
            continue;
        }
        // A compressed size of zero marks an entry stored without compression.
        if (entry->compressed_size != 0) {
            m_inner = std::make_unique<compressed_native_file_input_stream>(
                mounted->path(), entry->offset, entry->size, entry->compressed_size);
        } else {
            m_inner = std::make_unique<native_file_input_stream>(mounted->path());
        }
        m_offset = entry->offset;
        m_size = entry->size;
        m_unscramble = true;
        // Needs m_offset and m_size set: it moves the inner stream from the archive's start to the
        // entry's first byte.
        seek(0);
        return true;
    }
    return false;
}

std::size_t mounted_file::read(void* buffer, std::size_t size) {
    // The minimum is taken in 64 bits and never exceeds `size`, so the cast loses nothing. With 10
    // bytes left, a request for 64 reads 10; at the end it reads 0.
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(size, remaining()));
    const std::size_t count = m_inner->read(buffer, wanted);
    m_position += count;
    if (m_unscramble) {
        unscramble(buffer, count);
    }
    return count;
}

std::size_t mounted_file::skip(std::size_t count) {
    const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(count, remaining()));
    const std::size_t skipped = m_inner->skip(wanted);
    m_position += skipped;
    return skipped;
}

void mounted_file::seek(std::uint64_t position) {
    // Seeking to exactly m_size is allowed and leaves nothing to read.
    if (position > m_size) {
        throw exceptions::any_error(m_context, "Attempted to seek past end of file");
    }
    m_inner->seek(m_offset + position);
    m_position = position;
}

std::uint64_t mounted_file::tell() {
    const std::uint64_t inner = m_inner->tell();
    // The first test guards the unsigned subtraction, which would wrap for a position before the
    // entry.
    if (inner < m_offset || inner - m_offset > m_size) {
        throw exceptions::any_error(m_context, "Invalid file position");
    }
    return inner - m_offset;
}

} // namespace vyre
