#include "web/station_answers.h"

#include <utility>
#include <vector>

#include "web/page_messages.h"
#include "web/web_assets.h"

namespace paragon::web {
namespace {

// Every page: its own origin only, no frame around it, no guessed types.
const std::vector<std::pair<std::string, std::string>> kPageHeaders = {
    {"Content-Security-Policy",
     "default-src 'self'; script-src 'self'; style-src 'self'; img-src 'self'; "
     "connect-src 'self'; frame-ancestors 'none'; form-action 'self'; base-uri 'none'"},
    {"X-Content-Type-Options", "nosniff"},
    {"Referrer-Policy", "same-origin"},  // no-referrer would make a form's Origin "null"
    {"Cache-Control", "no-store"},
};

}  // namespace

HttpServer::Response page(int status, std::string contentType, std::string body) {
  HttpServer::Response r{status, std::move(contentType), std::move(body)};
  r.headers = kPageHeaders;
  return r;
}

HttpServer::Response redirect(const std::string& to) {
  HttpServer::Response r = page(303, "text/plain", "");
  r.headers.emplace_back("Location", to);
  return r;
}

HttpServer::Response loginPage(int status, const std::string& message) {
  std::string html(findAsset("/login.html")->content);
  const std::string mark = "<p id=\"message\" role=\"alert\"></p>";
  if (const auto at = html.find(mark); at != std::string::npos)
    html.replace(at, mark.size(), "<p id=\"message\" role=\"alert\">" + message + "</p>");
  return page(status, "text/html; charset=utf-8", html);
}

HttpServer::Response comeAgain(HttpServer::Response busy) {
  busy.headers.emplace_back("Retry-After", "1");
  return busy;
}

nlohmann::json resultMessage(long long id, bool ok, const std::string& words) {
  nlohmann::json j = {{"type", "result"}, {"id", id}, {"ok", ok}};
  if (!words.empty()) j[ok ? "note" : "error"] = words;
  return j;
}

std::string result(long long id, bool ok, const std::string& words) {
  return messageText(resultMessage(id, ok, words));
}

}  // namespace paragon::web
