#pragma once
// PMF files read and written whole, for the command-line tool: no dialog, no open-file state.
#include <filesystem>
#include <vector>

#include "memfile/memory_record.h"

namespace paragon::exchange {

// The whole records of a PMF file, at most 62, as the programs open it; each record is
// numbered where it stands. A missing or unreadable file raises its fault.
std::vector<MemoryRecord> readPmf(const std::filesystem::path& path);

// Writes the records as a new PMF file, whole or not at all; an existing file is replaced
// only when `replace` is set.
void writePmf(const std::filesystem::path& path, const std::vector<MemoryRecord>& records,
              bool replace);

}  // namespace paragon::exchange
