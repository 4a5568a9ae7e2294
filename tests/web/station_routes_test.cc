// The station's route table: a method and a path find their room, a path ending in "/" stands
// for what is below it (the folder without its "/" is another path), and nothing else matches.
#include "web/station_routes.h"

#include <gtest/gtest.h>

#include <string>

namespace paragon::web {
namespace {

TEST(Routes, AMethodAndAPathFindTheirRoom) {
  std::string reached;
  const auto to = [&reached](const std::string& room) {
    return [&reached, room](const HttpServer::Request&, const std::string&,
                            const HttpServer::Respond&) { reached = room; };
  };
  Routes routes;
  routes.add("POST", "/login", to("login"))
      .add("POST", "/memories/", to("change"))
      .add("GET", "/login", to("login page"))
      .add("GET", "/memories", to("memories"))
      .add("GET", "/memories/", to("memories"))
      .add("GET", "/", to("panel"));
  const struct {
    const char *method, *path, *room;
  } cases[] = {
      {"POST", "/login", "login"},
      {"GET", "/login", "login page"},
      {"POST", "/memories/save", "change"},
      {"GET", "/memories/file", "memories"},
      {"GET", "/memories", "memories"},
      {"GET", "/memories/", "memories"},
      {"GET", "/", "panel"},
      {"POST", "/memories", nullptr},  // the folder's own path is not below it
      {"GET", "/login/x", nullptr},    // an exact path has nothing below it
      {"GET", "/memoriesX", nullptr},
      {"DELETE", "/login", nullptr},
      {"get", "/login", nullptr},        // methods are as HTTP writes them
      {"GET", "/station.css", nullptr},  // the assets are the caller's
  };
  for (const auto& c : cases) {
    reached.clear();
    const auto* handler = routes.find(c.method, c.path);
    if (!c.room) {
      EXPECT_EQ(handler, nullptr) << c.method << " " << c.path;
      continue;
    }
    ASSERT_NE(handler, nullptr) << c.method << " " << c.path;
    (*handler)({}, c.path, {});
    EXPECT_EQ(reached, c.room) << c.method << " " << c.path;
  }
}

}  // namespace
}  // namespace paragon::web
