#include "web/station_routes.h"

#include <utility>

namespace paragon::web {

Routes& Routes::add(std::string method, std::string path, Handler handler) {
  routes_.push_back({std::move(method), std::move(path), std::move(handler)});
  return *this;
}

const Routes::Handler* Routes::find(std::string_view method, std::string_view path) const {
  for (const Route& r : routes_) {
    if (r.method != method) continue;
    const bool below = r.path.size() > 1 && r.path.back() == '/';
    if (below ? path.substr(0, r.path.size()) == r.path : path == r.path) return &r.handler;
  }
  return nullptr;
}

}  // namespace paragon::web
