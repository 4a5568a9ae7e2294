#pragma once
// A rigctld client of the tests' own, written from the protocol's manual pages: it connects
// over TCP, sends lines and reads what comes back.
#include <string>
#include <string_view>

namespace paragon::testing {

class RigClient {
 public:
  // `from`: the loopback address it connects from ("127.0.0.2"), the system's choice unless named.
  explicit RigClient(int port, const std::string& host = "127.0.0.1", const std::string& from = "");
  ~RigClient();
  RigClient(const RigClient&) = delete;
  RigClient& operator=(const RigClient&) = delete;

  bool connected() const { return fd_ >= 0; }
  void send(std::string_view bytes);
  // Says it will send nothing more (as "echo f | nc -N" does), and goes on reading.
  void finishSending();
  // What one read gives, waiting up to `seconds` for the first byte: a client that reads
  // once sees only what the server wrote in one piece.
  std::string readOnce(double seconds = 5);
  // Sends `line` and a newline, and reads once.
  std::string ask(std::string_view line, double seconds = 5);
  // Reads until what came ends with `end`, the server closes, or `seconds` pass.
  std::string readUntil(std::string_view end, double seconds = 5);
  // Whether the server closed the connection within `seconds` (what it sent first is dropped).
  bool closedByServer(double seconds = 5);

 private:
  int fd_ = -1;
};

}  // namespace paragon::testing
