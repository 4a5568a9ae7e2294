// flrig's XML-RPC server on the program's thread contract: a set waits for the program's
// thread and is answered when carried out, a client that leaves takes its set with it, and what
// is no call is a fault.
#include "network/flrig_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "radio/rig_service.h"
#include "support/rig_client.h"

namespace paragon {
namespace {

std::string post(const std::string& body) {
  return "POST /RPC2 HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string call(const std::string& method, const std::string& param = "") {
  return post("<?xml version=\"1.0\"?><methodCall><methodName>" + method + "</methodName><params>" +
              (param.empty() ? "" : "<param><value>" + param + "</value></param>") +
              "</params></methodCall>");
}

struct FlrigServed : ::testing::Test {
  RigService rig;
  FlrigServer server{rig, {"127.0.0.1", 0}, nullptr};
  FlrigServed() {
    DecodedStatus s;
    s.frequency = 1425000;
    s.mode = findMode("USB ");
    rig.publish(&s);
    rig.setReady(true);
  }
  bool queued(std::size_t count) {
    for (int i = 0; i < 500 && rig.waitingSets() != count; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return rig.waitingSets() == count;
  }
};

TEST_F(FlrigServed, ASetWaitsForTheProgramsThreadAndIsAnsweredWhenCarriedOut) {
  testing::RigClient client(server.port());
  client.send(call("rig.get_vfo"));
  EXPECT_NE(client.readUntil("</methodResponse>\n").find("<value>14250000</value>"),
            std::string::npos);
  client.send(call("main.set_frequency", "<double>7074000</double>"));
  ASSERT_TRUE(queued(1));
  rig.carryOutNextSet([](const RadioSet& s) {
    EXPECT_EQ(s.hz, 7074000);
    return kSetDone;
  });
  EXPECT_NE(client.readUntil("</methodResponse>\n").find("<double>7074000</double>"),
            std::string::npos);
  // Refused by the radio, or by the operator's dialog: a fault that says which.
  client.send(call("rig.set_AB", "B"));
  ASSERT_TRUE(queued(1));
  rig.carryOutNextSet([](const RadioSet&) { return kSetNotShown; });
  EXPECT_NE(client.readUntil("</methodResponse>\n").find("did not take it"), std::string::npos);
  rig.setReady(false);
  client.send(call("rig.set_AB", "B"));
  EXPECT_NE(client.readUntil("</methodResponse>\n").find("the operator is using"),
            std::string::npos);
}

TEST_F(FlrigServed, AClientThatLeavesBeforeItsSetTakesItsSetWithIt) {
  {
    testing::RigClient client(server.port());
    client.send(call("rig.set_vfo", "<double>7074000</double>"));
    ASSERT_TRUE(queued(1));
  }
  EXPECT_TRUE(queued(0));
}

TEST_F(FlrigServed, WhatIsNoCallIsAFault) {
  testing::RigClient client(server.port());
  client.send(post("<methodCall><methodName>rig.get_vfo</methodName><params>"));
  const std::string broken = client.readUntil("</methodResponse>\n");
  EXPECT_NE(broken.find("<i4>-32700</i4>"), std::string::npos) << broken;
  client.send(post("<!DOCTYPE x [<!ENTITY a \"b\">]><methodCall/>"));
  EXPECT_NE(client.readUntil("</methodResponse>\n").find("-32700"), std::string::npos);
  client.send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  EXPECT_NE(client.readUntil("POSTed\n").find("405"), std::string::npos);
}

// What a web page in the operator's own browser can send sets nothing: a form or a fetch names
// its origin, a rebound name names its site, and neither a form's type nor another path is a
// call. An XML-RPC client's own request is served, by any of the loopback's names.
TEST_F(FlrigServed, WhatAWebPageCanSendIsNoCall) {
  const std::string body =
      "<?xml version=\"1.0\"?><methodCall><methodName>main.set_frequency</methodName><params>"
      "<param><value><double>7023450</double></value></param></params></methodCall>";
  const auto sent = [&](const std::string& target, const std::string& headers) {
    return "POST " + target + " HTTP/1.1\r\n" + headers +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  };
  const struct {
    std::string target, headers, status;
  } cases[] = {
      {"/", "Host: 127.0.0.1\r\nContent-Type: text/plain\r\nOrigin: http://evil.example\r\n",
       "403"},
      {"/RPC2", "Host: 127.0.0.1\r\nContent-Type: text/xml\r\nOrigin: null\r\n", "403"},
      {"/RPC2", "Host: evil.example:12345\r\nContent-Type: text/xml\r\n", "403"},
      {"/RPC2", "Host: 127.0.0.1\r\nContent-Type: text/plain\r\n", "415"},
      {"/RPC2", "Host: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n", "415"},
      {"/setfreq", "Host: 127.0.0.1\r\nContent-Type: text/xml\r\n", "404"},
  };
  for (const auto& c : cases) {
    testing::RigClient client(server.port());
    client.send(sent(c.target, c.headers));
    const std::string answer = client.readUntil("\n");
    EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 " + c.status) << c.headers << answer;
  }
  EXPECT_EQ(rig.waitingSets(), 0U);
  for (const char* host : {"localhost:12345", "127.0.0.1", "[::1]:4000", ""}) {
    testing::RigClient client(server.port());
    client.send(sent("/RPC2", (*host ? "Host: " + std::string(host) + "\r\n" : std::string()) +
                                  "Content-Type: Text/XML; charset=utf-8\r\n"));
    EXPECT_TRUE(queued(1)) << host;
    rig.carryOutNextSet([](const RadioSet&) { return kSetDone; });
    EXPECT_NE(client.readUntil("</methodResponse>\n").find("7023450"), std::string::npos) << host;
  }
}

}  // namespace
}  // namespace paragon
