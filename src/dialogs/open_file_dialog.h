#pragma once
// The open-or-create dialog of the memory-file menus.
#include <filesystem>
#include <string>
#include <vector>

#include "memfile/memory_file.h"
#include "screen/ui.h"

namespace paragon {

// The file name a typed name stands for, blank-padded to 12 characters.
std::string candidateFileName(const ProgramForm& form, const std::string& typed);
// The memory file the name stands for in the folder: the name itself when it is there, else the
// one file whose name differs from it only in capitals ("fieldday.pmf" for FIELDDAY.PMF), as the
// programs' names of capitals imply; the name itself when there is none. With several such
// files, `several` names them (and the name itself is returned).
std::string existingName(const std::filesystem::path& dir, const std::string& candidate,
                         std::vector<std::string>* several = nullptr);
// Why a name that is there cannot be opened as a memory file (a folder, a device); empty when
// it can, or is not there.
std::string notAMemoryFile(const std::filesystem::path& dir, const std::string& candidate);

void openFileDialog(Ui& ui, MemoryStore& s, bool verify);
// Builds the two tables of the open file with "Wait" shown meanwhile.
void loadTables(Ui& ui, MemoryStore& s);

}  // namespace paragon
