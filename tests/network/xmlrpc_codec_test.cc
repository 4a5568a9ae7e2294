// XML-RPC's messages as flrig's clients send them (fldigi, the logging gateways, Python's
// xmlrpc.client): calls parsed with their values, responses and faults written, and what is
// no call refused with the reason.
#include "network/xmlrpc_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace paragon::xmlrpc {
namespace {

// Puts param elements, already written out by the caller, into a call's envelope. Neither argument
// is escaped, so a test that needs a special character must write its entity itself. The line
// breaks between the elements mean that the parser has to pass over blank text there.
std::string call(const std::string& method, const std::string& params) {
  return "<?xml version='1.0'?>\n<methodCall>\n<methodName>" + method +
         "</methodName>\n<params>\n" + params + "</params>\n</methodCall>\n";
}

TEST(XmlRpcCodec, CallsAsClientsSendThem) {
  std::string why;
  // Python's xmlrpc.client: rig.set_vfo with an int, main.set_frequency with a double.
  auto c = parseCall(
      call("main.set_frequency", "<param>\n<value><double>14074000.0</double></value>\n</param>\n"),
      why);
  ASSERT_TRUE(c) << why;
  EXPECT_EQ(c->method, "main.set_frequency");
  ASSERT_EQ(c->params.size(), 1u);
  EXPECT_EQ(c->params[0].kind, Value::Kind::Double);
  // Compared exactly, since a double holds 14074000 without rounding.
  EXPECT_EQ(c->params[0].real, 14074000.0);
  // fldigi: no params element at all; an untyped value is a string; an array of ints.
  c = parseCall(
      "<?xml version=\"1.0\"?><methodCall><methodName>rig.get_vfo</methodName>"
      "</methodCall>",
      why);
  ASSERT_TRUE(c) << why;
  // A missing params element counts as an empty list, not as an error.
  EXPECT_TRUE(c->params.empty());
  c = parseCall(call("rig.set_mode",
                     "<param><value>USB</value></param>"
                     "<param><value><array><data><value><i4>1</i4></value>"
                     "<value><int>2</int></value></data></array></value></param>"),
                why);
  ASSERT_TRUE(c) << why;
  ASSERT_EQ(c->params.size(), 2u);
  EXPECT_EQ(c->params[0].text, "USB");
  ASSERT_EQ(c->params[1].items.size(), 2u);
  // Both spellings, i4 and int, are accepted inside an array; this item is the one written as int.
  EXPECT_EQ(c->params[1].items[1].integer, 2);
  c = parseCall(call("rig.set_split", "<param><value><boolean>1</boolean></value></param>"), why);
  ASSERT_TRUE(c) << why;
  // The kind is what keeps a boolean 1 apart from an int 1.
  EXPECT_EQ(c->params[0].kind, Value::Kind::Boolean);
}

TEST(XmlRpcCodec, WhatIsNoCallIsRefusedWithTheReason) {
  struct Case {
    std::string xml;
    const char* reason;
  };
  // Ten arrays around one int, two more than the eight levels allowed. The int itself is valid, so
  // only the depth can be the reason for the refusal.
  const std::string deep = [] {
    std::string v;
    for (int i = 0; i < 10; ++i) v += "<value><array><data>";
    v += "<value><i4>1</i4></value>";
    for (int i = 0; i < 10; ++i) v += "</data></array></value>";
    return call("rig.get_vfo", "<param>" + v + "</param>");
  }();
  // Each reason is looked for within the message, so the words around it may change. The cases
  // also fix which check comes first: the last one is a single byte over the limit and all blanks,
  // which is no XML either, yet it must be refused for its size. The one with a DOCTYPE must be
  // refused for that, not have its entity expanded into a method name.
  for (const Case& k : {
           Case{"", "no well-formed XML"},
           Case{"<methodCall><methodName>x</methodName>", "no well-formed XML"},
           Case{"<methodResponse/>", "no methodCall"},
           Case{"<methodCall></methodCall>", "names no method"},
           Case{call("a", "<param><value><int>twelve</int></value></param>"), "is no int"},
           Case{call("a", "<param><value><boolean>2</boolean></value></param>"), "is no boolean"},
           Case{call("a", "<param><value><double>nan</double></value></param>"), "is no double"},
           Case{call("a", "<param><value><struct></struct></value></param>"), "a struct value"},
           Case{deep, "nested deeper than 8"},
           Case{"<!DOCTYPE m [<!ENTITY a \"aaaa\">]><methodCall><methodName>&a;</methodName>"
                "</methodCall>",
                "document type"},
           Case{std::string(kLargestCall + 1, ' '), "larger than 64 KB"},
       }) {
    std::string why;
    // Cut to 80 characters, so that a failure of the oversized case does not print more than 64
    // KB.
    EXPECT_FALSE(parseCall(k.xml, why)) << k.xml.substr(0, 80);
    EXPECT_NE(why.find(k.reason), std::string::npos) << why;
  }
}

TEST(XmlRpcCodec, ResponsesAndFaults) {
  // A string is written bare, without a type element. The whole text is compared here, so the
  // declaration and the line breaks are fixed too.
  EXPECT_EQ(response(Value::ofString("A")),
            "<?xml version=\"1.0\"?>\n<methodResponse><params><param><value>A</value></param>"
            "</params></methodResponse>\n");
  EXPECT_NE(response(Value::ofInt(14074000)).find("<value><i4>14074000</i4></value>"),
            std::string::npos);
  // Markup characters in a string must be escaped, or the response would no longer be well-formed.
  EXPECT_NE(response(Value::ofArray({Value::ofString("USB"), Value::ofString("<&>")}))
                .find("<array><data><value>USB</value><value>&lt;&amp;&gt;</value></data>"),
            std::string::npos);
  const std::string f = fault(-32601, "rig.get_swr: no such method");
  EXPECT_NE(f.find("<name>faultCode</name><value><i4>-32601</i4></value>"), std::string::npos);
  EXPECT_NE(f.find("<name>faultString</name><value>rig.get_swr: no such method</value>"),
            std::string::npos);
  // What is written is parsed back by the same rules: a response made a call, values and all.
  std::string asCall = response(Value::ofArray({Value::ofDouble(0.1), Value::ofString("a&b")}));
  // 16 and 17 are the lengths of the opening and closing methodResponse tags, brackets included.
  // The params between them stay exactly as they were written.
  asCall.replace(asCall.find("<methodResponse>"), 16, "<methodCall><methodName>x</methodName>");
  asCall.replace(asCall.find("</methodResponse>"), 17, "</methodCall>");
  std::string why;
  const auto back = parseCall(asCall, why);
  ASSERT_TRUE(back) << why;
  ASSERT_EQ(back->params.size(), 1u);
  ASSERT_EQ(back->params[0].items.size(), 2u);
  // The reader must keep double precision: taken through a float, 0.1 would become about
  // 0.1000000015 and differ.
  EXPECT_EQ(back->params[0].items[0].real, 0.1);
  EXPECT_EQ(back->params[0].items[1].text, "a&b");
}

}  // namespace
}  // namespace paragon::xmlrpc
