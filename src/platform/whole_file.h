#pragma once
// Small files read and written whole. A file is written to a temporary file beside it, created
// exclusively under a name of its own, put on the disk, then renamed over the name, so that the
// file is always either the old one or the whole new one, and a link planted at any name beside
// it redirects nothing.
#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

namespace paragon {

// At most `limit` bytes from the start of the file; a folder or a missing file raises its
// fault.
std::string readWholeFile(const std::filesystem::path& path,
                          std::size_t limit = std::numeric_limits<std::size_t>::max());

// Raises the fault of what failed (disk full, permission, ...) and leaves the old file as it
// was and no temporary file behind.
void writeWholeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace paragon
