#include "exchange/csv_exchange.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "foundations/field_text.h"
#include "memfile/radio_values.h"

namespace paragon::exchange {
namespace {

std::string quoted(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string frequencyMhz(const MemoryRecord& r) {
  const std::string mhz = trim(r.mhz).empty() ? "0" : trimLeft(r.mhz);
  return std::to_string(static_cast<int>(readNumber(mhz))) + "." + r.khz.substr(0, 3) + "000";
}

std::string csvMode(const MemoryRecord& r) {
  const RadioMode* m = findMode(r.mode);
  return m ? std::string(m->csv) : trimRight(r.mode);
}

// A filter named in a comment, as a token of its own: "2.4", "Filter 0.50", "xtal=.25".
std::optional<std::string> filterIn(std::string_view comment) {
  std::string token;
  const auto check = [&]() -> std::optional<std::string> {
    std::string t = token;
    token.clear();
    if (t.size() == 4 && t[0] == '0' && t[1] == '.') t.erase(0, 1);  // 0.50 is .50
    if (t == "0.5" || t == ".5") t = ".50";
    if (const RadioFilter* f = findFilter(t)) return std::string(f->text);
    return std::nullopt;
  };
  for (char c : comment) {
    if ((c >= '0' && c <= '9') || c == '.') {
      token += c;
    } else if (auto f = check()) {
      return f;
    }
  }
  return check();
}

}  // namespace

std::string exportCsv(const std::vector<MemoryRecord>& records) {
  std::string out = std::string(kCsvHeader) + "\r\n";
  for (const MemoryRecord& r : records) {
    const std::vector<std::string> row = {std::to_string(static_cast<int>(readNumber(r.channel))),
                                          quoted(trimRight(r.alphaTag)),
                                          frequencyMhz(r),
                                          "",
                                          "0.000000",
                                          "",
                                          "88.5",
                                          "88.5",
                                          "023",
                                          "NN",
                                          "023",
                                          "Tone->Tone",
                                          csvMode(r),
                                          "5.00",
                                          "",
                                          "",
                                          quoted(trimRight(r.xtal)),
                                          "",
                                          "",
                                          "",
                                          ""};
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) line += (i ? "," : "") + row[i];
    out += line + "\r\n";
  }
  return out;
}

std::vector<CsvRow> parseCsv(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<CsvRow> rows;
  int line = 1;
  std::size_t i = 0;
  while (i < text.size()) {
    CsvRow row{line, {}};
    std::string field;
    bool inQuotes = false, ended = false;
    while (i < text.size() && !ended) {
      const char c = text[i++];
      if (inQuotes) {
        if (c == '"' && i < text.size() && text[i] == '"') {
          field += '"';
          ++i;
        } else if (c == '"') {
          inQuotes = false;
        } else {
          if (c == '\n') ++line;
          field += c;
        }
      } else if (c == '"') {
        inQuotes = true;
      } else if (c == ',') {
        row.fields.push_back(std::move(field));
        field.clear();
      } else if (c == '\r' && i < text.size() && text[i] == '\n') {
        ++i;
        ended = true;
      } else if (c == '\n' || c == '\r') {
        ended = true;
      } else {
        field += c;
      }
    }
    ++line;
    row.fields.push_back(std::move(field));
    const bool blank = row.fields.size() == 1 && trim(row.fields[0]).empty();
    if (!blank) rows.push_back(std::move(row));
  }
  return rows;
}

namespace {

// The columns of the header by name, and how many it has.
struct CsvColumns {
  std::map<std::string, std::size_t> index;
  std::size_t count = 0;
};

// One row with the record form's checks: its record, or the reason it is refused. A channel
// that an earlier row took is refused; a row kept takes its channel.
struct CheckedRow {
  std::optional<MemoryRecord> record;
  std::string reason;
};

CheckedRow checkRow(const CsvRow& row, const CsvColumns& columns, std::set<int>& taken) {
  const auto field = [&](const char* name) -> std::optional<std::string> {
    const auto it = columns.index.find(name);
    if (it == columns.index.end()) return std::string();
    if (it->second >= row.fields.size()) return std::nullopt;
    return trim(row.fields[it->second]);
  };
  const auto refuse = [](std::string reason) {
    return CheckedRow{std::nullopt, std::move(reason)};
  };
  const auto location = field("Location"), name = field("Name"), frequency = field("Frequency"),
             mode = field("Mode"), comment = field("Comment");
  if (!location || !name || !frequency || !mode || !comment)
    return refuse("a column is missing: the row has " + std::to_string(row.fields.size()) +
                  " fields, the header " + std::to_string(columns.count));
  std::string digits = *location;
  if (digits.empty() || keepOnly(digits, kDigits).size() != location->size() || digits.size() > 2 ||
      readNumber(digits) > kLastChannel)
    return refuse("channel " + *location + " is not one of 00 to " + std::to_string(kLastChannel));
  const int channel = static_cast<int>(readNumber(digits));
  if (taken.count(channel))
    return refuse("channel " + std::to_string(channel) + " is already taken by an earlier row");
  std::string f = *frequency;
  if (keepOnly(f, std::string(kDigits) + ".") != *frequency ||
      std::count(f.begin(), f.end(), '.') > 1 || !frequencyInRange(f))
    return refuse("frequency " + *frequency + " MHz is outside the radio's 0.1 to 29.999 MHz");
  if (f.find('.') == std::string::npos) f += ".";
  f = normaliseFrequency(f.substr(0, f.find('.') + 4));
  const std::string upperMode = upperCase(*mode);
  const auto known = std::find_if(kRadioModes.begin(), kRadioModes.end(),
                                  [&](const RadioMode& m) { return m.csv == upperMode; });
  if (known == kRadioModes.end())
    return refuse("mode " + *mode + " is not one the radio has (USB, LSB, CW, AM, FM, RTTY)");
  std::string tag = upperCase(*name);
  keepOnly(tag, std::string(kLettersAndBlank) + std::string(kDigits));
  MemoryRecord r;
  r.channel = twoDigits(channel);
  splitFrequency(f, r.mhz, r.khz);
  r.mode = std::string(known->record);
  r.xtal = filterIn(*comment).value_or(std::string(known->usualFilter));
  r.alphaTag = padRight(tag, 7);
  taken.insert(channel);
  return {r, {}};
}

}  // namespace

ImportResult importCsv(std::string_view text) {
  ImportResult result;
  const std::vector<CsvRow> rows = parseCsv(text);
  if (rows.empty()) {
    result.headerError = "the file is empty: it has no header line";
    return result;
  }
  CsvColumns columns;
  columns.count = rows[0].fields.size();
  for (std::size_t i = 0; i < rows[0].fields.size(); ++i)
    columns.index.emplace(trim(rows[0].fields[i]), i);
  for (const char* needed : {"Location", "Frequency", "Mode"})
    if (!columns.index.count(needed)) {
      result.headerError = std::string("the header has no ") + needed + " column";
      return result;
    }
  std::set<int> taken;
  for (std::size_t n = 1; n < rows.size(); ++n) {
    CheckedRow checked = checkRow(rows[n], columns, taken);
    if (!checked.record) {
      result.refused.push_back({rows[n].line, std::move(checked.reason)});
      continue;
    }
    checked.record->recordNumber = static_cast<std::int16_t>(result.records.size() + 1);
    result.records.push_back(*checked.record);
  }
  return result;
}

}  // namespace paragon::exchange
