#pragma once
// XML-RPC's messages, as flrig's clients send and read them: a call parsed from its XML (a real
// parser, expat, with the document's size and depth bounded), and a response or a fault written.
// Only the values the rig methods use are taken: int (i4), boolean, double, string and arrays of
// them; a struct, base64 or dateTime is refused with the reason.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace paragon::xmlrpc {

inline constexpr std::size_t kLargestCall = 64 * 1024;
inline constexpr int kDeepestValue = 8;  // arrays within arrays

struct Value {
  enum class Kind { Int, Boolean, Double, String, Array };
  Kind kind = Kind::String;
  long long integer = 0;       // Int, Boolean (0 or 1)
  double real = 0;             // Double
  std::string text{};          // String
  std::vector<Value> items{};  // Array

  static Value ofInt(long long v);
  static Value ofDouble(double v);
  static Value ofString(std::string v);
  static Value ofArray(std::vector<Value> v);
};

struct Call {
  std::string method;
  std::vector<Value> params;
};

// The call the XML holds; nothing, with the reason in `why`, for anything that is not one.
std::optional<Call> parseCall(std::string_view xml, std::string& why);

// A methodResponse with one value, and one with a fault (faultCode, faultString).
std::string response(const Value& v);
std::string fault(int code, std::string_view message);

}  // namespace paragon::xmlrpc
