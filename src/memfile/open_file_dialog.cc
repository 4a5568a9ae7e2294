/*
 * Asks for a memory file's name, opens or creates that file and loads its tables. Each pass of the
 * dialog's loop makes a candidate name from the typed text, has it confirmed and tries to open it;
 * a No or a refused file starts the next pass. The tables are built only after the loop, from
 * whichever file is then open.
 */
#include "memfile/open_file_dialog.h"

#include "foundations/field_editor.h"
#include "foundations/field_text.h"
#include "foundations/screen_ops.h"
#include "platform/fault.h"
#include "platform/record_file.h"

namespace paragon {

std::string memoryFileName(const std::string& name) {
  const std::string file = name.empty() ? "PARAGON.PMF" : name + ".PMF";
  // A name that would leave the current folder is not a memory file name.
  if (file.find('/') != std::string::npos)
    throw Fault(errc::kBadFileName, file, "a memory file name may not name another folder");
  return padRight(file, 12);
}

std::string candidateFileName(const ProgramForm& form, const std::string& typed) {
  if (form.memfile.keepsNameCharacters) return memoryFileName(trimRight(upperCase(typed)));
  std::string name = upperCase(trimRight(typed));
  // Characters outside the set are dropped, not refused, so a "/" typed here never reaches the
  // check in `memoryFileName`.
  keepOnly(name, std::string(kLettersAndBlank) + std::string(kDigits));
  return memoryFileName(name);
}

namespace {

// Opens the file unless another program holds it open: that is said, with the error tone, and
// the file in use stays in use.
bool openUnlessHeld(Ui& ui, MemoryStore& s, const std::string& name) {
  try {
    openMemoryFile(s, name);
    return true;
  } catch (const Fault& e) {
    // Only refusals that another name can cure are answered here; other faults go on to the
    // caller.
    if (!isFileRefusal(e)) throw;
    refuseEntry(ui, e.hint());
    return false;
  }
}

}  // namespace

void openFileDialog(Ui& ui, MemoryStore& s, bool verify) {
  const MemfileForm& f = ui.form.memfile;
  const Place prompt{ui.form.promptRow, ui.form.promptColumn};
  for (;;) {
    restPromptLine(ui);
    std::string typed(8, ' ');
    printAt(ui, prompt.row, prompt.column, "Enter Filename :");
    // Esc here leaves at once, without the table load and prompt reset that the later exits go
    // through.
    if (editField(ui, typed, 8, f.nameEntry.row, f.nameEntry.column) == ExitCode::Esc) return;
    const std::string candidate = candidateFileName(ui.form, typed);
    const Answer ok = confirm(ui, verify, prompt, "'" + candidate + "' OK Y/N?");
    if (ok == Answer::Esc) break;
    if (ok == Answer::No) continue;
    // The candidate is blank-padded to 12 characters; the padding is not part of the name on disk.
    if (fileExists(s.dir / trimRight(candidate))) {
      if (!openUnlessHeld(ui, s, candidate)) continue;
      break;
    }
    const std::string question = f.quotedMissingQuestion
                                     ? "'" + candidate + "' missing. Create Y/N?"
                                     : "File " + candidate + " missing. Create Y/N? ";
    // Without `verify` a missing file is created unasked. An answer other than N or Y ends the
    // dialog with the previous file still in use.
    const char create = verify ? askKeyAt(ui, prompt, true, question, "YyNnQq\x1b") : 'Y';
    if (create == 'N') continue;
    // `openMemoryFile` creates a missing file, so the same call serves both cases.
    if (create == 'Y' && !openUnlessHeld(ui, s, candidate)) continue;
    break;
  }
  // With no records there is nothing to sort; old rows left in the tables are not reached, as
  // `findChannel` searches only up to `recordCount`.
  if (s.file.recordCount > 0) loadTables(ui, s);
  restPromptLine(ui);
}

void loadTables(Ui& ui, MemoryStore& s) {
  showWait(ui);
  buildTables(s);
  if (ui.form.memfile.loadTablesClearsPromptLine) clearPromptLine(ui);
}

}  // namespace paragon
