#include "network/xmlrpc_codec.h"

#include <expat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace paragon::xmlrpc {

Value Value::ofInt(long long v) {
  Value x;
  x.kind = Kind::Int;
  x.integer = v;
  return x;
}

Value Value::ofDouble(double v) {
  Value x;
  x.kind = Kind::Double;
  x.real = v;
  return x;
}

Value Value::ofString(std::string v) {
  Value x;
  x.text = std::move(v);
  return x;
}

Value Value::ofArray(std::vector<Value> v) {
  Value x;
  x.kind = Kind::Array;
  x.items = std::move(v);
  return x;
}

namespace {

// Builds the call as expat reports the elements: a stack of the element names open, the text
// of the innermost, and the values being built (one a <value> open).
struct Builder {
  Call call;
  std::vector<std::string> open;
  std::string text;
  std::vector<Value> values;  // the <value>s open, outermost first
  std::vector<bool> typed;    // whether each open <value> had a type element
  std::string why;
  bool sawMethodCall = false;
  XML_Parser parser = nullptr;

  // The call is refused, and the parse stops here: nothing more of it is read.
  void fail(std::string reason) {
    if (why.empty()) why = std::move(reason);
    if (parser) XML_StopParser(parser, XML_FALSE);
  }

  void start(std::string_view name) {
    if (!why.empty()) return;
    if (open.empty() && name != "methodCall") return fail("the document is no methodCall");
    if (open.empty()) sawMethodCall = true;
    open.emplace_back(name);
    text.clear();
    if (name == "value") {
      if (static_cast<int>(values.size()) >= kDeepestValue)
        return fail("values are nested deeper than " + std::to_string(kDeepestValue));
      values.emplace_back();
      typed.push_back(false);
      return;
    }
    if (name == "array" && !values.empty()) {
      values.back().kind = Value::Kind::Array;
      typed.back() = true;
      return;
    }
    if (name == "struct" || name == "base64" || name == "dateTime.iso8601" || name == "nil")
      fail("a " + std::string(name) + " value is not taken by these methods");
  }

  void scalar(std::string_view type) {
    if (values.empty()) return;
    Value& v = values.back();
    typed.back() = true;
    if (type == "string") {
      v = Value::ofString(text);
      return;
    }
    errno = 0;
    char* end = nullptr;
    if (type == "int" || type == "i4" || type == "i8" || type == "boolean") {
      const long long n = std::strtoll(text.c_str(), &end, 10);
      if (text.empty() || *end != '\0' || errno != 0 || (type == "boolean" && n != 0 && n != 1))
        return fail("'" + text + "' is no " + std::string(type));
      v = Value::ofInt(n);
      if (type == "boolean") v.kind = Value::Kind::Boolean;
      return;
    }
    if (type == "double") {
      const double d = std::strtod(text.c_str(), &end);
      if (text.empty() || *end != '\0' || errno != 0 || !std::isfinite(d))
        return fail("'" + text + "' is no double");
      v = Value::ofDouble(d);
    }
  }

  void end(std::string_view name) {
    if (!why.empty() || open.empty()) return;
    if (name == "methodName") call.method = text;
    if (name == "string" || name == "int" || name == "i4" || name == "i8" || name == "boolean" ||
        name == "double")
      scalar(name);
    if (name == "value" && !values.empty()) {
      Value v = std::move(values.back());
      const bool hadType = typed.back();
      values.pop_back();
      typed.pop_back();
      if (!hadType) v = Value::ofString(text);  // an untyped value is a string
      if (!values.empty())
        values.back().items.push_back(std::move(v));
      else if (open.size() >= 2 && open[open.size() - 2] == "param")
        call.params.push_back(std::move(v));
    }
    open.pop_back();
    text.clear();
  }
};

extern "C" void onDoctype(void* data, const XML_Char* /*name*/, const XML_Char* /*system*/,
                          const XML_Char* /*publicId*/, int /*internal*/) {
  static_cast<Builder*>(data)->fail("a document type is not taken in a call");
}

extern "C" void onStart(void* data, const XML_Char* name, const XML_Char** /*attributes*/) {
  static_cast<Builder*>(data)->start(name);
}
extern "C" void onEnd(void* data, const XML_Char* name) { static_cast<Builder*>(data)->end(name); }
extern "C" void onText(void* data, const XML_Char* s, int length) {
  auto* b = static_cast<Builder*>(data);
  if (b->text.size() + static_cast<std::size_t>(length) <= kLargestCall)
    b->text.append(s, static_cast<std::size_t>(length));
}

struct ParserFree {
  void operator()(XML_Parser p) const { XML_ParserFree(p); }
};

std::string escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string valueXml(const Value& v) {
  switch (v.kind) {
    case Value::Kind::Int: return "<value><i4>" + std::to_string(v.integer) + "</i4></value>";
    case Value::Kind::Boolean:
      return "<value><boolean>" + std::to_string(v.integer) + "</boolean></value>";
    case Value::Kind::Double: {
      char text[64];
      std::snprintf(text, sizeof text, "%.17g", v.real);
      return std::string("<value><double>") + text + "</double></value>";
    }
    case Value::Kind::String: return "<value>" + escaped(v.text) + "</value>";
    case Value::Kind::Array: {
      std::string out = "<value><array><data>";
      for (const Value& item : v.items) out += valueXml(item);
      return out + "</data></array></value>";
    }
  }
  return {};
}

}  // namespace

std::optional<Call> parseCall(std::string_view xml, std::string& why) {
  if (xml.size() > kLargestCall) {
    why = "the call is larger than " + std::to_string(kLargestCall / 1024) + " KB";
    return std::nullopt;
  }
  const std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate("UTF-8"));
  if (!parser) {
    why = "no memory for the XML parser";
    return std::nullopt;
  }
  Builder b;
  b.parser = parser.get();
  XML_SetUserData(parser.get(), &b);
  XML_SetElementHandler(parser.get(), onStart, onEnd);
  XML_SetCharacterDataHandler(parser.get(), onText);
  // No external entity is ever loaded (expat loads none unless asked), and a document type,
  // with which entities are declared (what an attack on a parser sends), is refused.
  XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
  XML_SetStartDoctypeDeclHandler(parser.get(), onDoctype);
  const bool parsed =
      XML_Parse(parser.get(), xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_OK;
  if (!b.why.empty()) {
    why = b.why;
    return std::nullopt;
  }
  if (!parsed) {
    why = std::string("the call is no well-formed XML: ") +
          XML_ErrorString(XML_GetErrorCode(parser.get()));
    return std::nullopt;
  }
  if (!b.sawMethodCall || b.call.method.empty()) {
    why = "the call names no method";
    return std::nullopt;
  }
  return std::move(b.call);
}

std::string response(const Value& v) {
  return "<?xml version=\"1.0\"?>\n<methodResponse><params><param>" + valueXml(v) +
         "</param></params></methodResponse>\n";
}

std::string fault(int code, std::string_view message) {
  return "<?xml version=\"1.0\"?>\n<methodResponse><fault><value><struct>"
         "<member><name>faultCode</name><value><i4>" +
         std::to_string(code) +
         "</i4></value></member>"
         "<member><name>faultString</name><value>" +
         escaped(message) +
         "</value></member>"
         "</struct></value></fault></methodResponse>\n";
}

}  // namespace paragon::xmlrpc
