#include "network/cat_callback.h"

#include <utility>

#include "network/logger_messages.h"
#include "platform/program_end.h"

namespace paragon {
namespace {

// Sets of the callback waiting at once: a newer frequency takes the place of one not yet begun.
constexpr std::size_t kMostWaiting = 4;

HttpServer::Response text(int status, std::string body) {
  return {status, "text/plain; charset=utf-8", std::move(body) + "\n"};
}

}  // namespace

CatCallback::CatCallback(RigService& rig, const ListenAddress& address, std::string siteOrigin,
                         Busy busy, HttpServer::EventLog log)
    : rig_(rig), address_(address), siteOrigin_(std::move(siteOrigin)), busy_(std::move(busy)) {
  // The callback tunes the radio for whoever reaches it: this machine's browser only.
  if (!address.host.empty() && !isLoopbackHost(address.host))
    throw ProgramEnd{
        2, "the tune-back callback listens on loopback only (127.0.0.1), not on " + address.host};
  server_ = std::make_unique<HttpServer>(
      address, 1024,
      [this](HttpServer::ConnectionId, const HttpServer::Request& r,
             const HttpServer::Respond& respond) { onRequest(r, respond); },
      std::move(log));
}

CatCallback::~CatCallback() {
  rig_.dropSetsOf(SetOwner::Server::Callback);
  server_->stop();
}

void CatCallback::onRequest(const HttpServer::Request& r, const HttpServer::Respond& answer) {
  if (!hostServed(r.host, address_))
    return answer(text(421, "this callback is not served as " + r.host));
  // Another site's page may not tune the radio through the operator's browser.
  if (!r.origin.empty() && r.origin != siteOrigin_)
    return answer(text(403, siteOrigin_.empty()
                                ? "no web page may tune the radio here: give --wavelog the site "
                                  "whose pages may"
                                : "only " + siteOrigin_ + " may tune the radio here"));
  // The site's own page may read the answer; its browser asks first (for a page of the network
  // reaching this machine's loopback), and is told that GET is taken.
  const bool site = !r.origin.empty();
  const auto respond = [&answer, site, this](HttpServer::Response response) {
    if (site) {
      response.headers.emplace_back("Access-Control-Allow-Origin", siteOrigin_);
      response.headers.emplace_back("Vary", "Origin");
    }
    answer(std::move(response));
  };
  if (r.method == "OPTIONS" && site) {
    HttpServer::Response allowed = text(204, "");
    allowed.body.clear();
    allowed.headers = {{"Access-Control-Allow-Methods", "GET"},
                       {"Access-Control-Allow-Private-Network", "true"},
                       {"Access-Control-Max-Age", "600"}};
    return respond(std::move(allowed));
  }
  if (r.method != "GET") return respond(text(405, "the callback takes GET /HZ/MODE"));
  std::string why;
  const auto tune = readCallbackPath(r.target.substr(0, r.target.find('?')), why);
  if (!tune) return respond(text(400, why));
  if (const std::string busy = busy_(); !busy.empty()) return respond(text(409, busy));
  RadioSet mode;
  mode.kind = SetKind::Mode;
  mode.mode = tune->mode;
  RadioSet frequency;
  frequency.kind = SetKind::Frequency;
  frequency.hz = tune->hz;
  // Queued, not waited for: the site does not wait for the radio.
  for (const RadioSet& set : {mode, frequency})
    if (const auto refused = rig_.submitSet(
            {SetOwner::Server::Callback, 0}, set, [](int) {}, kMostWaiting))
      return respond(text(409, std::string(setFailureText(*refused))));
  respond(text(200, "queued"));
}

}  // namespace paragon
