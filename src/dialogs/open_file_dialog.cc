/*
 * Asks for a memory file by name and makes it the file in use. A typed name passes through
 * candidateFileName and existingName, is confirmed, is checked by notAMemoryFile, and is then
 * opened, or created after a question of its own. In openFileDialog's loop, continue asks for a
 * name again, while break goes on to rebuild the tables of whichever file is in use by then.
 */
#include "dialogs/open_file_dialog.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "foundations/field_text.h"
#include "platform/fault.h"
#include "platform/record_file.h"
#include "screen/field_editor.h"
#include "screen/screen_ops.h"

namespace paragon {

std::string candidateFileName(const ProgramForm& form, const std::string& typed) {
  return form.steps.fileNameTyped(typed);
}

namespace {

// Opens the file unless another program holds it open: that is said, with the error tone, and
// the file in use stays in use.
bool openUnlessHeld(Ui& ui, MemoryStore& s, const std::string& name) {
  try {
    openMemoryFile(s, name);
    return true;
  } catch (const Fault& e) {
    // Only a refusal of the file is turned into a message; any other fault goes on to the caller.
    if (!isFileRefusal(e)) throw;
    refuseEntry(ui, e.hint());
    return false;
  }
}

bool isMemoryFileName(const std::string& name) {
  // The length test keeps out a bare ".PMF" and makes the substr below it valid. The ending counts
  // in capitals or small letters.
  return name.size() > 4 && upperCase(name.substr(name.size() - 4)) == ".PMF" && name[0] != '.';
}

// "memory files here: FIELDDAY, RADIO": the folder's memory files without ".PMF", as many as
// three rows take.
std::string memoryFilesHere(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  // With an error_code, a folder that cannot be opened gives an end iterator instead of an
  // exception, so the list comes out empty.
  for (const auto& e : std::filesystem::directory_iterator(dir.empty() ? "." : dir, ec)) {
    const std::string n = e.path().filename().string();
    if (isMemoryFileName(n) && e.is_regular_file(ec)) names.push_back(n.substr(0, n.size() - 4));
  }
  if (names.empty()) return "no memory file in this folder yet: a new name creates one";
  std::sort(names.begin(), names.end());
  constexpr std::size_t kRoom = 3 * 80 - 16;  // three rows, with room for "and 99 more"
  std::string text = "memory files here:";
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The 2 stands for the ", " before a name. The name that did not fit is counted among the
    // rest: stopping at i = 30 of 40 names says "and 10 more".
    if (text.size() + names[i].size() + 2 > kRoom) {
      text += " and " + std::to_string(names.size() - i) + " more";
      break;
    }
    text += (i == 0 ? " " : ", ") + names[i];
  }
  return text;
}

}  // namespace

std::string existingName(const std::filesystem::path& dir, const std::string& candidate,
                         std::vector<std::string>* several) {
  const std::string plain = trimRight(candidate);
  // An exact match wins before capitals are ignored, so a second file that differs only in
  // capitals cannot make the name ambiguous. The padding is trimmed first because the file on disk
  // has none.
  if (fileExists(dir / plain)) return candidate;
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir.empty() ? "." : dir, ec)) {
    const std::string n = e.path().filename().string();
    if (upperCase(n) == upperCase(plain) && e.is_regular_file(ec)) found.push_back(n);
  }
  if (found.size() > 1) {  // none is meant more than another
    std::sort(found.begin(), found.end());
    if (several) *several = found;
    return candidate;
  }
  return found.empty() || found[0].size() > kFileNameWidth ? candidate
                                                           : padRight(found[0], kFileNameWidth);
}

std::string notAMemoryFile(const std::filesystem::path& dir, const std::string& candidate) {
  const std::string plain = trimRight(candidate);
  if (!fileExists(dir / plain) || isRegularFile(dir / plain)) return {};
  return plain + " is a folder or a device, not a memory file; choose another name";
}

void openFileDialog(Ui& ui, MemoryStore& s, bool verify) {
  const MemfileForm& f = ui.form.memfile;
  const Place prompt{ui.form.promptRow, ui.form.promptColumn};
  for (;;) {
    restPromptLine(ui);
    std::string typed(kFileNameTyped, ' ');
    printAt(ui, prompt.row, prompt.column, "Enter Filename :");
    {
      // The list lives only in this block, so it ends before the confirming question is asked.
      const TextBeside files(ui, memoryFilesHere(s.dir));
      if (editField(ui, typed, kFileNameTyped, f.nameEntry.row, f.nameEntry.column) ==
          ExitCode::Esc)
        return;
    }
    const std::string candidate = existingName(s.dir, candidateFileName(ui.form, typed));
    const Answer ok = confirm(ui, verify, prompt, "'" + candidate + "' OK Y/N?");
    // Esc opens nothing: the file in use stays, and its tables are rebuilt below.
    if (ok == Answer::Esc) break;
    if (ok == Answer::No) continue;
    if (const std::string why = notAMemoryFile(s.dir, candidate); !why.empty()) {
      refuseEntry(ui, why);
      continue;
    }
    if (fileExists(s.dir / trimRight(candidate))) {
      if (!openUnlessHeld(ui, s, candidate)) continue;
      break;
    }
    const std::string question = f.missingQuestionBefore + candidate + f.missingQuestionAfter;
    // With verify off a missing file is created without asking. Q and Esc match neither test below
    // and leave the loop with nothing opened.
    const char create = verify ? askKeyAt(ui, prompt, true, question, "YyNnQq\x1b") : 'Y';
    if (create == 'N') continue;
    if (create == 'Y' && !openUnlessHeld(ui, s, candidate)) continue;
    break;
  }
  // An empty or newly created file has no records to build tables from.
  if (s.file.recordCount > 0) loadTables(ui, s);
  restPromptLine(ui);
}

void loadTables(Ui& ui, MemoryStore& s) {
  showWait(ui);
  buildTables(s);
  ui.form.steps.afterTablesBuilt(ui);
}

}  // namespace paragon
