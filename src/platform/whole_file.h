#pragma once
// Writing a small file whole: to a temporary file beside it, on the disk, then renamed over
// the name, so that the file is always either the old one or the whole new one.
#include <filesystem>
#include <string_view>

namespace paragon {

// Raises the fault of what failed (disk full, permission, ...) and leaves the old file as it
// was and no temporary file behind.
void writeWholeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace paragon
