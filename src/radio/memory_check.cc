#include "radio/memory_check.h"

#include <vector>

#include "foundations/field_text.h"
#include "foundations/screen_ops.h"
#include "memfile/listing.h"
#include "memfile/memory_compare.h"
#include "memfile/record_check.h"
#include "radio/memory_transfers.h"
#include "radio/radio_entries.h"
#include "radio/status_texts.h"
#include "radio/transfer_progress.h"

namespace paragon {
namespace {

// The memory the radio shows for `channel`, as the comparison sees it.
MemoryFields fieldsShown(const DecodedStatus& status, int channel) {
  MemoryFields f;
  f.inUse = status.channel == channel;
  if (!f.inUse) return f;
  std::string mhz, khz;
  recordFrequency(status, mhz, khz);
  f.frequency = mhz + "." + khz;
  f.mode = modeText(status);
  f.filter = filterText(status);
  f.tag = status.tag;
  return f;
}

// Reads the record's channel back and says how it differs from the record.
std::vector<std::string> compareChannel(SessionWithScreen& s, const MemoryRecord& r,
                                        const StatusRefresh& view) {
  const int channel = static_cast<int>(readNumber(r.channel));
  selectChannel(s, channel, view);
  return differences(fieldsOf(r), fieldsShown(s.status, channel), "in the file", "in the radio");
}

struct Differing {
  MemoryRecord record;
  std::vector<std::string> fields;
};

struct Check {
  int checked = 0;       // records compared with their channels
  int stoppedAfter = 0;  // the last record compared when the operator stopped; 0: not stopped
  std::vector<Differing> differing;
  std::vector<std::string> leftOut;  // damaged records, which are not typed or compared
};

// Compares every record of the open file with its channel, with the progress and Esc of the
// transfers.
Check checkRecords(SessionWithScreen& s, const StatusRefresh& view) {
  Ui& ui = s.ui;
  MemoryStore& store = s.store;
  const int count = store.file.recordCount;
  Check c;
  sendClear(s.link);
  for (int n = 1; n <= count; ++n) {
    if (n > 1 && stopRequested(ui, "record")) {
      c.stoppedAfter = n - 1;
      break;
    }
    showProgress(ui, progressText("record", n, count,
                                  verifySecondsLeft(count - n + 1, s.settings.fastDelay)));
    const MemoryRecord r = readRecord(store, n);
    if (const auto problem = recordProblem(r)) {
      c.leftOut.push_back("record " + std::to_string(n) + ": " + *problem);
      continue;
    }
    ++c.checked;
    if (auto fields = compareChannel(s, r, view); !fields.empty())
      c.differing.push_back({r, std::move(fields)});
  }
  clearProgress(ui);
  return c;
}

// A channel's differences on lines of 80 columns at most, broken after "; " or a blank, the
// lines after the first indented.
std::vector<std::string> wrappedLines(const std::string& text) {
  constexpr std::size_t kWidth = 80;
  std::vector<std::string> lines;
  std::string rest = text;
  while (rest.size() > kWidth) {
    std::size_t cut = rest.rfind("; ", kWidth - 2);
    cut = cut == std::string::npos || cut < 20 ? rest.rfind(' ', kWidth - 1) : cut + 1;
    if (cut == std::string::npos || cut == 0) cut = kWidth;
    lines.push_back(rest.substr(0, cut));
    rest = "    " + trimLeft(rest.substr(cut));
  }
  lines.push_back(rest);
  return lines;
}

// "P)rinter or C)onsole ?", as the listing asks: the differences a page at a time on the
// screen, or on the printer.
void showDifferences(SessionWithScreen& s, const std::vector<std::string>& differing) {
  Ui& ui = s.ui;
  const char where = askKeyAt(ui, {ui.form.promptRow, ui.form.promptColumn}, true,
                              "P)rinter or C)onsole ?", "PpCc\x1b");
  std::vector<std::string> lines;
  for (const std::string& d : differing)
    for (std::string& line : wrappedLines(d)) lines.push_back(std::move(line));
  if (where == 'C') {
    if (pageLines(ui, lines))
      askKeyAt(ui, 25, 80, false,
               " " + std::to_string(differing.size()) +
                   (differing.size() == 1 ? " channel differs" : " channels differ") +
                   ".  Press spacebar",
               " ");
    leaveListing(ui);
  } else if (where == 'P') {
    printAt(ui, ui.form.promptRow, ui.form.promptColumn, "Printing the check");
    clearToPromptEnd(ui);
    ui.present();
    const auto printer = s.openPrinter();
    printer->write("PARAGON memory check: " + trimRight(s.store.file.fileName) +
                   " against the radio\r\n\r\n");
    for (const std::string& line : lines) printer->write(line + "\r\n");
    printer->write("\x0c");
    printer->close();
  }
}

std::string fileName(const SessionWithScreen& s) { return trimRight(s.store.file.fileName); }

std::string stoppedText(const Check& c, int count) {
  return c.stoppedAfter == 0 ? std::string()
                             : "stopped after record " + std::to_string(c.stoppedAfter) + " of " +
                                   std::to_string(count) + ": ";
}

void showChecking(SessionWithScreen& s, const char* what) {
  Ui& ui = s.ui;
  printAt(ui, ui.form.promptRow, ui.form.promptColumn, what);
  clearToPromptEnd(ui);
}

}  // namespace

double verifySecondsLeft(int records, double fastDelay) {
  return records * (3 * fastDelay + kStatusExchangeSeconds);
}

void verifyRadioMemories(SessionWithScreen& s, const StatusRefresh& view) {
  Ui& ui = s.ui;
  const int count = s.store.file.recordCount;
  showChecking(s, "Verifying memory channels");
  Check c;
  {
    const StatusHeld held(s);
    c = checkRecords(s, view);
  }
  restPromptLine(ui);
  if (!c.differing.empty()) {
    std::vector<std::string> lines;
    for (const Differing& d : c.differing)
      lines.push_back(channelDifference(d.record.channel, d.fields));
    showDifferences(s, lines);
    restPromptLine(ui);
  }
  std::string said = stoppedText(c, count);
  if (c.differing.empty()) {
    said += std::to_string(c.checked) + " of " + std::to_string(c.checked) + " channels as in " +
            fileName(s);
  } else {
    std::vector<std::string> lines;
    for (const Differing& d : c.differing)
      lines.push_back(channelDifference(d.record.channel, d.fields));
    said += std::to_string(c.differing.size()) + " of " + std::to_string(c.checked) +
            " channels differ from " + fileName(s) + ": ";
    said += listWithin(lines, kNoticeLength - std::min(kNoticeLength - 40, said.size()));
  }
  if (!c.leftOut.empty()) said += "; not checked: " + listWithin(c.leftOut, 60);
  showNotice(ui, said);
}

void updateRadioMemories(SessionWithScreen& s, const StatusRefresh& view) {
  Ui& ui = s.ui;
  const int count = s.store.file.recordCount;
  showChecking(s, "Updating memory channels");
  const StatusHeld held(s);
  const Check c = checkRecords(s, view);
  std::vector<std::string> locked, still, resent;
  int verified = 0, n = 0;
  bool stopped = c.stoppedAfter != 0;
  for (const Differing& d : c.differing) {
    if (stopped) break;
    if (n > 0 && stopRequested(ui, "record")) {
      stopped = true;
      break;
    }
    ++n;
    showProgress(ui, progressText("record", n, static_cast<int>(c.differing.size()),
                                  verifySecondsLeft(static_cast<int>(c.differing.size()) - n + 1,
                                                    s.settings.fastDelay)));
    const MemoryRecord& r = d.record;
    if (!typeRecord(s, r, view)) {
      locked.push_back(r.channel);
      continue;
    }
    auto fields = compareChannel(s, r, view);
    if (!fields.empty()) {  // a key lost on the way: sent once more
      resent.push_back(r.channel);
      if (typeRecord(s, r, view)) fields = compareChannel(s, r, view);
    }
    if (fields.empty())
      ++verified;
    else
      still.push_back(r.channel + " (" + fieldNames(fields) + ")");
  }
  clearProgress(ui);
  restPromptLine(ui);
  const std::string total = std::to_string(c.checked);
  std::string said = stoppedText(c, count);
  if (c.differing.empty()) {
    said += total + " of " + total + " channels as in " + fileName(s) + ": nothing sent";
  } else {
    said += std::to_string(c.differing.size()) + " of " + total + " channels differed: ";
    if (locked.empty() && still.empty() && !stopped)
      said += "sent and verified";
    else
      said += std::to_string(verified) + " verified";
    for (const std::string& ch : still) said += ", channel " + ch + " still differs";
    if (!locked.empty()) said += ", " + channelsAre(locked, true) + " locked in the radio";
    if (stopped && c.stoppedAfter == 0) said += ", stopped after " + std::to_string(n) + " of them";
    if (!resent.empty()) said += "; sent twice: " + channelList(resent);
  }
  if (!c.leftOut.empty()) said += "; not checked: " + listWithin(c.leftOut, 60);
  showNotice(ui, said);
}

}  // namespace paragon
