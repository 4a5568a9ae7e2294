#pragma once
// The station's routes: a table from a request's method and path to the room that answers it.
// A path that ends in "/" stands for itself and every path below it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http_server.h"

namespace paragon::web {

class Routes {
 public:
  // `path` is the target without its query ("/memories/file").
  using Handler = std::function<void(const HttpServer::Request& r, const std::string& path,
                                     const HttpServer::Respond& respond)>;
  Routes& add(std::string method, std::string path, Handler handler);
  // The handler of the first route that matches; nullptr for none.
  const Handler* find(std::string_view method, std::string_view path) const;

 private:
  struct Route {
    std::string method, path;
    Handler handler;
  };
  std::vector<Route> routes_;
};

}  // namespace paragon::web
