#include "exchange/csv_exchange.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "exchange/tag_text.h"
#include "foundations/field_text.h"
#include "memfile/radio_values.h"
#include "memfile/record_check.h"

namespace paragon::exchange {
namespace {

// RFC 4180: a field that holds a comma, a quote or a line end is quoted, its quotes doubled.
std::string quoted(std::string_view text) {
  if (text.find_first_of(",\";\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// A decimal number "2.4", ".250", "6", "0,5" (a decimal comma in a semicolon file), with no
// sign; its value, or none.
std::optional<double> decimalNumber(std::string text, char separator) {
  if (separator == ';') std::replace(text.begin(), text.end(), ',', '.');
  const auto point = text.find('.');
  const std::string whole = text.substr(0, point);
  const std::string decimals = point == std::string::npos ? "" : text.substr(point + 1);
  if ((whole.empty() && decimals.empty()) || (!whole.empty() && !allDigits(whole)) ||
      (!decimals.empty() && !allDigits(decimals)) || whole.size() > 6 || decimals.size() > 6)
    return std::nullopt;
  return std::stod("0" + whole + "." + decimals + "0");
}

// A filter value as the tools and operators write it: "2.4", "0.50", ".5", "6", "1.80",
// ".250", "1.8 kHz" (the crystal filters' widths in kHz).
std::optional<std::string> filterValue(std::string text, char separator) {
  text = lower(trim(text));
  if (text.size() > 3 && text.substr(text.size() - 3) == "khz")
    text = trim(text.substr(0, text.size() - 3));
  const auto value = decimalNumber(text, separator);
  if (!value) return std::nullopt;
  for (const RadioFilter& f : kRadioFilters)
    if (const auto width = decimalNumber(std::string(f.text), ',');
        width && std::abs(*width - *value) < 1e-9)
      return std::string(f.text);
  return std::nullopt;
}

struct CommentFilter {
  std::optional<std::string> filter;
  bool moreThanFilter = false;  // the comment says more than the filter: the memory loses it
  std::string notUnderstood;    // what the comment says of a filter that names none of them
};

// The words of a comment, split at blanks, ":" and "=".
std::vector<std::string> wordsOf(std::string_view text) {
  std::vector<std::string> words;
  std::string w;
  for (char c : text) {
    if (c == ' ' || c == ':' || c == '=' || c == '\t') {
      if (!w.empty()) words.push_back(std::exchange(w, {}));
    } else {
      w += c;
    }
  }
  if (!w.empty()) words.push_back(w);
  return words;
}

// The filter a comment names: the comment is a filter value by itself ("1.8", "1.8 kHz"), or
// says "filter" beside one ("filter 1.8", "Filter: .50", "filter 2.4 kHz", "1.8 kHz filter").
// A comment that merely mentions "1.8 MHz" names no filter; one that says "filter" beside a
// value that is no filter of the radio is not understood, and says so.
CommentFilter filterIn(std::string_view comment, char separator) {
  const std::string c = trim(comment);
  if (c.empty()) return {};
  if (auto f = filterValue(c, separator)) return {f, false, {}};
  const std::vector<std::string> words = wordsOf(lower(c));
  const auto at = std::find(words.begin(), words.end(), "filter");
  if (at == words.end()) return {std::nullopt, true, {}};
  const auto index = static_cast<std::size_t>(at - words.begin());
  // The value after the word (and "khz" after it), or before it.
  const auto valueAt = [&](std::size_t i) -> std::pair<std::optional<std::string>, std::size_t> {
    if (i >= words.size()) return {std::nullopt, 0};
    const bool khz = i + 1 < words.size() && words[i + 1] == "khz";
    return {filterValue(words[i], separator), khz ? 2 : 1};
  };
  auto [after, afterWords] = valueAt(index + 1);
  if (after) return {after, words.size() != index + 1 + afterWords || index != 0, {}};
  std::optional<std::string> before;
  std::size_t beforeWords = 0;
  if (index >= 2 && words[index - 1] == "khz") {
    before = filterValue(words[index - 2], separator);
    beforeWords = 2;
  } else if (index >= 1) {
    before = filterValue(words[index - 1], separator);
    beforeWords = 1;
  }
  if (before) return {before, index != beforeWords || words.size() != index + 1, {}};
  // "filter" beside something that is no filter of the radio.
  std::string said = "filter";
  if (index + 1 < words.size()) said += " " + words[index + 1];
  if (index + 2 < words.size() && words[index + 2] == "khz") said += " khz";
  return {std::nullopt, true, said};
}

struct Columns {
  std::map<std::string, std::size_t> index;
  std::size_t count = 0;
};

struct CheckedRow {
  std::optional<Memory> memory;
  std::vector<std::string> reasons;
  std::vector<std::string> notices;
  int channel = -1;
  bool capitalised = false;  // the name only put in capitals, counted for the whole file
};

// A number of kHz or Hz as MHz, the point moved exactly: "7074" kHz is "7.074".
std::string movedPoint(const std::string& text, std::size_t places) {
  const auto point = text.find('.');
  std::string whole = text.substr(0, point);
  const std::string decimals = point == std::string::npos ? "" : text.substr(point + 1);
  if (whole.size() < places) whole.insert(0, places - whole.size(), '0');
  return whole.substr(0, whole.size() - places) + "." + whole.substr(whole.size() - places) +
         decimals;
}

// The frequency of a row in hundreds of hertz, or why it is none. It is in MHz unless a unit
// follows ("7.074 MHz", "7074 kHz", "7074000 Hz").
std::optional<int> hundredsOfHertz(std::string text, char separator,
                                   std::vector<std::string>& reasons) {
  const std::string original = text;
  if (separator == ';') std::replace(text.begin(), text.end(), ',', '.');
  const std::string unitless = lower(text);
  for (const auto& [unit, places] :
       {std::pair{"mhz", 0}, std::pair{"khz", 3}, std::pair{"hz", 6}}) {
    const std::string u(unit);
    if (unitless.size() > u.size() && unitless.substr(unitless.size() - u.size()) == u) {
      text = trim(text.substr(0, text.size() - u.size()));
      if (places > 0 && !text.empty() && text.find_first_not_of("0123456789.") == std::string::npos)
        text = movedPoint(text, static_cast<std::size_t>(places));
      break;
    }
  }
  if (text.empty()) {
    reasons.push_back("Frequency: empty");
    return std::nullopt;
  }
  const auto point = text.find('.');
  const std::string whole = text.substr(0, point);
  const std::string decimals = point == std::string::npos ? "" : text.substr(point + 1);
  if ((whole.empty() && decimals.empty()) || (!whole.empty() && !allDigits(whole)) ||
      (!decimals.empty() && !allDigits(decimals))) {
    reasons.push_back("Frequency: '" + shownControls(original) + "' is not a number");
    return std::nullopt;
  }
  if (decimals.size() > 4 && decimals.find_first_not_of('0', 4) != std::string::npos) {
    reasons.push_back("Frequency: " + shownControls(original) + (original == text ? " MHz" : "") +
                      " is finer than the 100 Hz a memory holds");
    return std::nullopt;
  }
  const std::string four = (decimals + "0000").substr(0, 4);
  const std::size_t digits = whole.find_first_not_of('0');
  const bool huge = digits != std::string::npos && whole.size() - digits > 2;
  const int hundreds = huge ? 0 : (whole.empty() ? 0 : std::stoi(whole)) * 10000 + std::stoi(four);
  if (huge || hundreds < kLowestHundreds || hundreds > kHighestHundreds) {
    reasons.push_back("Frequency: " + shownControls(original) + (original == text ? " MHz" : "") +
                      " is outside the radio's " + std::string(kRecordRangeText));
    return std::nullopt;
  }
  return hundreds;
}

// What a memory cannot hold: a transmit offset, split or inhibit, a tone, a skip.
void refuseWhatAMemoryCannotHold(const std::string& duplexField, const std::string& tone,
                                 const std::string& skip, std::vector<std::string>& reasons) {
  const std::string duplex = lower(duplexField);
  if (duplex == "+" || duplex == "-" || duplex == "split" || duplex == "off")
    reasons.push_back("Duplex: '" + shownControls(duplexField) +
                      "' cannot be kept: a memory holds no transmit offset, split or "
                      "transmit inhibit");
  else if (!duplex.empty())
    reasons.push_back("Duplex: '" + shownControls(duplexField) + "' is not a duplex value");
  if (!tone.empty())
    reasons.push_back("Tone: '" + shownControls(tone) + "' cannot be kept: the radio has no tones");
  if (!skip.empty())
    reasons.push_back("Skip: '" + shownControls(skip) +
                      "' cannot be kept: a memory is never skipped");
}

CheckedRow checkRow(const CsvRow& row, const Columns& columns, char separator,
                    const std::map<int, int>& taken) {
  CheckedRow out;
  const auto raw = [&](const char* name) -> std::string {
    const auto it = columns.index.find(name);
    if (it == columns.index.end() || it->second >= row.fields.size()) return {};
    return row.fields[it->second];
  };
  const auto field = [&](const char* name) { return trim(raw(name)); };
  if (row.fields.size() < columns.count) {
    out.reasons.push_back("a column is missing: the row has " + std::to_string(row.fields.size()) +
                          " fields, the header " + std::to_string(columns.count));
    return out;
  }
  // Location: the channel.
  const std::string location = field("Location");
  if (location.empty()) {
    out.reasons.push_back("Location: empty");
  } else if (!allDigits(location) && !(location[0] == '-' && allDigits(location.substr(1)))) {
    out.reasons.push_back("Location: '" + shownControls(location) + "' is not a number");
  } else if (location[0] == '-' || location.size() > 2 || std::stoi(location) > kLastChannel) {
    out.reasons.push_back("Location: " + location + " is outside the channels 0 to " +
                          std::to_string(kLastChannel));
  } else {
    out.channel = std::stoi(location);
    if (const auto earlier = taken.find(out.channel); earlier != taken.end())
      out.reasons.push_back("Location: channel " + std::to_string(out.channel) +
                            " is already taken by line " + std::to_string(earlier->second));
  }
  const std::optional<int> hundreds = hundredsOfHertz(field("Frequency"), separator, out.reasons);
  // Mode.
  const std::string mode = field("Mode");
  const std::string upperMode = upperCase(mode);
  const auto known = std::find_if(kRadioModes.begin(), kRadioModes.end(),
                                  [&](const RadioMode& m) { return m.csv == upperMode; });
  if (mode.empty())
    out.reasons.push_back("Mode: empty");
  else if (known == kRadioModes.end())
    out.reasons.push_back("Mode: '" + shownControls(mode) +
                          "' is not one the radio has (USB, LSB, CW, AM, FM, RTTY)");
  refuseWhatAMemoryCannotHold(field("Duplex"), field("Tone"), field("Skip"), out.reasons);
  if (!out.reasons.empty()) return out;

  Memory m;
  m.inUse = true;
  m.channel = out.channel;
  m.frequency = *hundreds * 10L;
  m.mode = &*known;
  const std::string comment = field("Comment");
  const CommentFilter filter = filterIn(comment, separator);
  const std::string named = filter.filter.value_or(std::string(known->usualFilter));
  m.filter = findFilter(named);
  if (!m.filter) m.otherFilter = named;
  const std::string xtal = m.filterText();
  if (!filter.notUnderstood.empty())
    out.notices.push_back("the comment's '" + shownControls(filter.notUnderstood) +
                          "' is no filter the radio has (6.0, 2.4, 1.8, .50, .25): the filter is "
                          "the mode's usual " +
                          xtal);
  else if (filter.moreThanFilter)
    out.notices.push_back(
        "the comment '" + shownControls(comment) + "' is not kept (a memory holds " +
        (filter.filter ? "only its filter, " + *filter.filter + ")"
                       : "no comment; the filter is the mode's usual " + xtal + ")"));
  // A blank before the name is part of the tag, as a record that begins with one exports it.
  const std::string name = trimRight(raw("Name"));
  m.tag = tagFromName(name);
  if (trimRight(m.tag) != upperCase(name))
    out.notices.push_back("the name '" + shownControls(name) + "' is kept as the tag '" +
                          trimRight(m.tag) + "'");
  else
    out.capitalised = name != upperCase(name);
  out.memory = m;
  return out;
}

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "; ") + p;
  return out;
}

}  // namespace

std::optional<std::string> exportProblem(const MemoryRecord& r) {
  const DecodedRecord d = fromRecord(r);
  if (d.problem) return d.problem->reason;
  const Memory& m = d.memory;
  if (!m.mode) return "mode '" + shownText(r.mode) + "' is not one the radio has";
  if (!m.filter) return "filter '" + shownText(r.xtal) + "' is not one the radio has";
  for (char c : m.tag)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' '))
      return "tag '" + shownText(m.tag) + "' holds characters a tag cannot show";
  return std::nullopt;
}

std::string csvFrequency(const Memory& m) {
  const long hertz = m.frequency * 10;
  std::string fraction = std::to_string(hertz % 1000000);
  return std::to_string(hertz / 1000000) + "." + padZerosLeft(6, fraction);
}

std::string exportCsv(const std::vector<MemoryRecord>& records) {
  std::string out = std::string(kCsvHeader) + "\r\n";
  for (const MemoryRecord& record : records) {
    const Memory m = fromRecord(record).memory;
    // What a memory does not have, as the tools write it for a memory without it: no duplex,
    // no offset, no tone (88.5 Hz and DTCS 023 are their neutral codes), a 5 kHz step, no skip,
    // and 50 W, the power the tools write when a radio has no power setting.
    const std::vector<std::string> row = {std::to_string(m.channel),
                                          quoted(trimRight(m.tag)),
                                          csvFrequency(m),
                                          "",
                                          "0.000000",
                                          "",
                                          "88.5",
                                          "88.5",
                                          "023",
                                          "NN",
                                          "023",
                                          "Tone->Tone",
                                          std::string(m.mode->csv),
                                          "5.00",
                                          "",
                                          "50W",
                                          quoted("filter " + m.filterText()),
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

CsvText parseCsv(std::string_view text) {
  CsvText out;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int line = 1;
  std::size_t i = 0;
  bool headerSeen = false;
  while (i < text.size()) {
    // A line of "#" is a remark the tools write and read past.
    if (text[i] == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
      ++i;
      ++line;
      continue;
    }
    if (!headerSeen) {
      // The separator from the header: the one of the two it holds more of, outside quotes.
      int commas = 0, semicolons = 0;
      bool q = false;
      for (std::size_t j = i; j < text.size() && (q || (text[j] != '\n' && text[j] != '\r')); ++j) {
        if (text[j] == '"') q = !q;
        if (!q && text[j] == ',') ++commas;
        if (!q && text[j] == ';') ++semicolons;
      }
      out.separator = semicolons > commas ? ';' : ',';
      headerSeen = true;
    }
    CsvRow row{line, {}};
    std::string field;
    bool inQuotes = false, ended = false;
    int quoteLine = line;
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
        quoteLine = line;
      } else if (c == out.separator) {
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
    if (inQuotes) {
      out.error = "line " + std::to_string(quoteLine) +
                  ": a quote opened here is not closed before the end of the file";
      return out;
    }
    ++line;
    row.fields.push_back(std::move(field));
    const bool blank = row.fields.size() == 1 && trim(row.fields[0]).empty();
    if (!blank) out.rows.push_back(std::move(row));
  }
  return out;
}

namespace {

// Excel's "CSV" is Windows-1252: a line that is no UTF-8 is read as that, each line apart, so
// that one bad byte in a UTF-8 file changes nothing of the other lines. Said once for a file of
// no UTF-8 at all, else naming the lines.
std::string asUtf8(std::string_view text, std::vector<std::string>& notices) {
  if (isUtf8(text)) return std::string(text);
  std::string converted;
  std::vector<std::string> lines1252;
  bool utf8Beyond = false;  // a line of UTF-8 beyond ASCII: the file is UTF-8 but for some lines
  int line = 1;
  for (std::size_t start = 0; start < text.size(); ++line) {
    const std::size_t end = std::min(text.find('\n', start), text.size() - 1);
    const std::string_view l = text.substr(start, end - start + 1);
    if (isUtf8(l)) {
      utf8Beyond = utf8Beyond || std::any_of(l.begin(), l.end(), [](char c) { return c & 0x80; });
      converted += l;
    } else {
      converted += windows1252ToUtf8(l);
      lines1252.push_back(std::to_string(line));
    }
    start = end + 1;
  }
  if (!utf8Beyond) {
    notices.emplace_back(
        "not UTF-8: read as Windows-1252, the code page spreadsheets write CSV in");
  } else {
    std::string list;
    for (std::size_t i = 0; i < lines1252.size(); ++i)
      list += (i == 0 ? "" : i + 1 == lines1252.size() ? " and " : ", ") + lines1252[i];
    notices.emplace_back(
        (lines1252.size() == 1 ? "line " + list + " is" : "lines " + list + " are") +
        " not UTF-8: read as Windows-1252, the rest as UTF-8");
  }
  return converted;
}

}  // namespace

ImportResult importCsv(std::string_view text) {
  ImportResult result;
  const std::string converted = asUtf8(text, result.fileNotices);
  text = converted;
  const CsvText csv = parseCsv(text);
  if (!csv.error.empty()) {
    result.headerError = csv.error;
    return result;
  }
  const std::vector<CsvRow>& rows = csv.rows;
  if (rows.empty()) {
    result.headerError = "the file is empty: it has no header line";
    return result;
  }
  Columns columns;
  columns.count = rows[0].fields.size();
  for (std::size_t i = 0; i < rows[0].fields.size(); ++i)
    columns.index.emplace(trim(rows[0].fields[i]), i);
  for (const char* needed : {"Location", "Frequency", "Mode"})
    if (!columns.index.count(needed)) {
      result.headerError = std::string("the header has no ") + needed + " column";
      return result;
    }
  std::map<int, int> taken;  // channel, and the line that took it
  int capitalised = 0;
  for (std::size_t n = 1; n < rows.size(); ++n) {
    CheckedRow checked = checkRow(rows[n], columns, csv.separator, taken);
    if (!checked.memory) {
      result.refused.push_back({rows[n].line, joined(checked.reasons)});
      continue;
    }
    for (std::string& notice : checked.notices)
      result.notices.push_back({rows[n].line, std::move(notice)});
    taken.emplace(checked.channel, rows[n].line);  // a row kept takes its channel
    result.records.push_back(
        toRecord(*checked.memory, static_cast<int>(result.records.size()) + 1));
    result.recordLines.push_back(rows[n].line);
    capitalised += checked.capitalised ? 1 : 0;
  }
  if (capitalised > 0)
    result.fileNotices.push_back(std::to_string(capitalised) +
                                 (capitalised == 1 ? " name was" : " names were") +
                                 " put in capitals, as a tag is");
  return result;
}

}  // namespace paragon::exchange
