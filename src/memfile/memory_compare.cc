#include "memfile/memory_compare.h"

#include "foundations/field_text.h"

namespace paragon {
namespace {

std::string quoted(const std::string& tag) { return "'" + tag + "'"; }

}  // namespace

MemoryFields fieldsOf(const MemoryRecord& r) {
  return {true, r.mhz + "." + r.khz, r.mode, r.xtal, r.alphaTag};
}

std::vector<std::string> differences(const MemoryFields& a, const MemoryFields& b,
                                     std::string_view inA, std::string_view inB) {
  const std::string sideA(inA), sideB(inB);
  if (a.inUse != b.inUse) return {"empty " + (a.inUse ? sideB : sideA)};
  std::vector<std::string> found;
  if (!a.inUse) return found;
  const auto field = [&](const char* name, const std::string& x, const std::string& y) {
    if (x != y) found.push_back(std::string(name) + " " + x + " " + sideA + ", " + y + " " + sideB);
  };
  field("frequency", a.frequency, b.frequency);
  field("mode", trimRight(a.mode), trimRight(b.mode));
  field("filter", a.filter, b.filter);
  field("tag", quoted(a.tag), quoted(b.tag));
  return found;
}

std::string channelDifference(std::string_view channel, const std::vector<std::string>& fields) {
  std::string text = "channel " + std::string(channel) + ":";
  for (std::size_t i = 0; i < fields.size(); ++i) text += (i ? "; " : " ") + fields[i];
  return text;
}

std::string fieldNames(const std::vector<std::string>& fields) {
  std::string names;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string name = fields[i].substr(0, fields[i].find(' '));
    names += (i == 0 ? "" : i + 1 == fields.size() ? " and " : ", ") + name;
  }
  return names;
}

}  // namespace paragon
