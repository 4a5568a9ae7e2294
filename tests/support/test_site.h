#pragma once
// A web site of the test's own on loopback over TLS, its certificate for `name` signed by a CA
// the test makes (openssl), that keeps every request it is sent with the time it came and
// answers each 200.
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/http_server.h"
#include "support/temp_dir.h"

namespace paragon::testing {

// A site of the test's own over TLS, its certificate for `name` signed by a CA of the test.
struct TestSite {
  TempDir dir;
  std::mutex mutex;
  std::vector<HttpServer::Request> posts;
  std::vector<std::chrono::steady_clock::time_point> times;
  std::unique_ptr<HttpServer> server;
  bool made = false;

  explicit TestSite(const std::string& name = "localhost") {
    const std::string d = dir.path + "/";
    const std::string make =
        "cd " + d +
        " && openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 1 "
        "-subj /CN=Test-CA && openssl req -newkey rsa:2048 -nodes -keyout key.pem -out req.csr "
        "-subj /CN=" +
        name + " && printf 'subjectAltName=DNS:" + name +
        "' > ext && openssl x509 -req "
        "-in req.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out cert.pem -days 1 -extfile ext";
    made = std::system((make + " >/dev/null 2>&1").c_str()) == 0;
    if (!made) return;
    server = std::make_unique<HttpServer>(
        ListenAddress{"127.0.0.1", 0}, 4096,
        [this](HttpServer::ConnectionId, const HttpServer::Request& r,
               const HttpServer::Respond& respond) {
          {
            const std::lock_guard<std::mutex> hold(mutex);
            posts.push_back(r);
            times.push_back(std::chrono::steady_clock::now());
          }
          respond({200, "application/json", R"({"status":"success"})"});
        },
        nullptr, nullptr, HttpServer::Tls{d + "cert.pem", d + "key.pem"});
  }
  std::string ca() const { return dir.path + "/ca.pem"; }
  // The requests so far.
  std::vector<HttpServer::Request> received() {
    const std::lock_guard<std::mutex> hold(mutex);
    return posts;
  }
};

}  // namespace paragon::testing
