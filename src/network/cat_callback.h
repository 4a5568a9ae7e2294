#pragma once
// The tune-back callback that Wavelog and Cloudlog call from the operator's browser: GET
// /<hz>/<mode> ("/7010600/cw") queues the frequency and the mode for the radio, and is
// answered 200 once they are queued, 400 for a request it cannot read (nothing keyed), 409 while
// a transfer runs or a page of the browser station holds control. On loopback only, for a Host
// of its own address or localhost; a request that names an Origin is taken only from the
// logging site's (no other web page may tune the radio); one without is taken.
//
// Threads: the owner makes and destroys it; the requests are handled on its server's thread.
#include <functional>
#include <memory>
#include <string>

#include "platform/http_server.h"
#include "radio/rig_service.h"

namespace paragon {

inline constexpr int kCatCallbackPort = 54321;

class CatCallback {
 public:
  // Why the radio may not be tuned from here now (a page holds control), or empty.
  using Busy = std::function<std::string()>;
  // `siteOrigin`: "https://log.example.org", the only Origin taken. Raises ProgramEnd with the
  // reason when it cannot listen there (an address that is not loopback included).
  CatCallback(RigService& rig, const ListenAddress& address, std::string siteOrigin, Busy busy,
              HttpServer::EventLog log);
  ~CatCallback();
  CatCallback(const CatCallback&) = delete;
  CatCallback& operator=(const CatCallback&) = delete;
  int port() const { return server_->port(); }

 private:
  void onRequest(const HttpServer::Request& r, const HttpServer::Respond& answer);

  RigService& rig_;
  const ListenAddress address_;
  const std::string siteOrigin_;
  Busy busy_;
  std::unique_ptr<HttpServer> server_;
};

}  // namespace paragon
