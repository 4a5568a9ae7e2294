/*
 * Renders what two memories of one channel differ in as text for the operator. `differences` takes
 * the fields from `differingFields` and hands them to `differenceTexts`, which writes one text a
 * field; `channelDifference` then joins such texts behind the channel, while `fieldNames` lists
 * the fields without values. Nothing is compared here, so the texts follow the order of the field
 * list.
 */
#include "memfile/memory_compare.h"

#include "foundations/field_text.h"

namespace paragon {
namespace {

// Quotes keep a tag's blanks visible: seven blanks show as '       ' rather than as nothing.
std::string quoted(const std::string& tag) { return "'" + tag + "'"; }

std::string_view fieldName(MemoryField f) {
  switch (f) {
    case MemoryField::InUse: return "empty";
    case MemoryField::Channel: return "channel";
    case MemoryField::Frequency: return "frequency";
    case MemoryField::Mode: return "mode";
    case MemoryField::Filter: return "filter";
    case MemoryField::Tag: return "tag";
  }
  return {};
}

// The field's value as the texts show it.
std::string shownValue(const Memory& m, MemoryField f) {
  switch (f) {
    case MemoryField::InUse: return {};
    case MemoryField::Channel: return twoDigits(m.channel);
    case MemoryField::Frequency: return recordFrequencyText(m.frequency);
    // A record's mode is padded to four characters; trimmed, "USB " leaves no double blank before
    // the side's words.
    case MemoryField::Mode: return trimRight(m.modeText());
    case MemoryField::Filter: return m.filterText();
    case MemoryField::Tag: return quoted(m.tag);
  }
  return {};
}

}  // namespace

std::vector<std::string> differenceTexts(const Memory& a, const Memory& b,
                                         const std::vector<MemoryField>& fields,
                                         std::string_view inA, std::string_view inB) {
  const std::string sideA(inA), sideB(inB);
  std::vector<std::string> texts;
  for (MemoryField f : fields) {
    if (f == MemoryField::InUse) {
      // The side named is the one without the memory: with `a` in use it is `b`. No values follow,
      // which is why `shownValue` has none for InUse.
      texts.push_back("empty " + (a.inUse ? sideB : sideA));
      continue;
    }
    std::string text(fieldName(f));
    text += " " + shownValue(a, f) + " " + sideA + ", ";
    text += shownValue(b, f) + " " + sideB;
    texts.push_back(std::move(text));
  }
  return texts;
}

std::vector<std::string> differences(const Memory& a, const Memory& b, std::string_view inA,
                                     std::string_view inB) {
  return differenceTexts(a, b, differingFields(a, b), inA, inB);
}

std::string channelDifference(std::string_view channel, const std::vector<std::string>& texts) {
  std::string text = "channel " + std::string(channel) + ":";
  for (std::size_t i = 0; i < texts.size(); ++i) text += (i ? "; " : " ") + texts[i];
  return text;
}

std::string fieldNames(const std::vector<MemoryField>& fields) {
  std::string names;
  // The last name is joined by " and ", those between by ", ": three fields give "frequency, mode
  // and tag", two "mode and tag", none an empty string.
  for (std::size_t i = 0; i < fields.size(); ++i)
    names += std::string(i == 0                   ? ""
                         : i + 1 == fields.size() ? " and "
                                                  : ", ") +
             std::string(fieldName(fields[i]));
  return names;
}

}  // namespace paragon
