// The rigctld server on the program's thread contract: what a web page in the operator's browser
// can send to its port is no command.
#include "network/rigctld_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "radio/rig_service.h"
#include "support/radio_views.h"
#include "support/rig_client.h"

namespace paragon {
namespace {

struct RigctldServed : ::testing::Test {
  RigService rig;
  RigctldServer server{rig, {"127.0.0.1", 0}, nullptr};
  RigctldServed() {
    const RadioView view = testing::usbView();
    rig.publish(&view.status);
    rig.setReady(true);
  }
};

// A form posted to the port, or a fetch: the connection ends at its first line, before a line of
// its body can be read as a command. A client's own commands are served as ever.
TEST_F(RigctldServed, AWebPagesRequestIsClosedAtItsFirstLine) {
  for (const char* first :
       {"POST / HTTP/1.1", "GET /favicon.ico HTTP/1.1", "OPTIONS * HTTP/1.0", "PUT /x HTTP/1.1"}) {
    testing::RigClient page(server.port());
    page.send(std::string(first) +
              "\r\nHost: 127.0.0.1:4532\r\nContent-Type: text/plain\r\nContent-Length: 10\r\n\r\n"
              "F 7023450\n");
    EXPECT_TRUE(page.closedByServer(2)) << first;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(rig.waitingSets(), 0U);
  testing::RigClient client(server.port());
  EXPECT_EQ(client.ask("f"), "14250000\n");
  client.send("F 7023450\n");
  for (int i = 0; i < 200 && rig.waitingSets() == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(rig.waitingSets(), 1U);
}

}  // namespace
}  // namespace paragon
