#pragma once
// The station's answers as every room of it gives them: a page with the station's headers (its
// own origin only, no frame around it), a redirect, the login page with its alert, and a
// page's set or job answered over its WebSocket.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/http_server.h"

namespace paragon::web {

HttpServer::Response page(int status, std::string contentType, std::string body);
HttpServer::Response redirect(const std::string& to);
// The login page, with `message` in its alert (only the station's own words).
HttpServer::Response loginPage(int status, const std::string& message);
// A page of a room that is busy: 429 or 503 with Retry-After.
HttpServer::Response comeAgain(HttpServer::Response busy);

// A set's or a job's answer: done (with what is known of it), or refused with the reason.
nlohmann::json resultMessage(long long id, bool ok, const std::string& words = "");
std::string result(long long id, bool ok, const std::string& words = "");

}  // namespace paragon::web
