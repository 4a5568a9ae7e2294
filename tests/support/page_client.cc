#include "support/page_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>

namespace paragon::testing {
namespace {

using Clock = std::chrono::steady_clock;

void sendAll(int fd, std::string_view bytes) {
  while (fd >= 0 && !bytes.empty()) {
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// A client's frame: FIN, the opcode, masked (the mask's bytes are fixed: the tests need no
// secrecy).
std::string frame(int opcode, std::string_view payload) {
  std::string f;
  f += static_cast<char>(0x80 | opcode);
  if (payload.size() < 126) {
    f += static_cast<char>(0x80 | payload.size());
  } else {
    f += static_cast<char>(0x80 | 126);
    f += static_cast<char>((payload.size() >> 8) & 0xff);
    f += static_cast<char>(payload.size() & 0xff);
  }
  const unsigned char mask[4] = {0x12, 0x34, 0x56, 0x78};
  for (unsigned char m : mask) f += static_cast<char>(m);
  for (std::size_t i = 0; i < payload.size(); ++i)
    f += static_cast<char>(static_cast<unsigned char>(payload[i]) ^ mask[i % 4]);
  return f;
}

}  // namespace

PageClient::PageClient(int port, const std::string& cookie, const std::string& origin) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    vanish();
    return;
  }
  const std::string host = "127.0.0.1:" + std::to_string(port);
  sendAll(fd_, "GET /ws HTTP/1.1\r\nHost: " + host + "\r\nOrigin: " +
                   (origin.empty() ? "http://" + host : origin) + "\r\nCookie: " + cookie +
                   "\r\nConnection: Upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Version: 13\r\n"
                   "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n");
  // The answer's header, and whatever frames came with it.
  while (pending_.find("\r\n\r\n") == std::string::npos)
    if (!fill(pending_.size() + 1, 5)) break;
  const auto end = pending_.find("\r\n\r\n");
  answer_ = pending_.substr(0, pending_.find("\r\n"));
  pending_ = end == std::string::npos ? "" : pending_.substr(end + 4);
}

PageClient::~PageClient() { vanish(); }

void PageClient::vanish() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void PageClient::sendText(std::string_view text) { sendAll(fd_, frame(1, text)); }

void PageClient::closeFromPage() { sendAll(fd_, frame(8, std::string("\x03\xe8", 2))); }

bool PageClient::readable(double seconds) {
  pollfd p{fd_, POLLIN, 0};
  return fd_ >= 0 && ::poll(&p, 1, static_cast<int>(seconds * 1000)) > 0;
}

// Reads until `n` bytes wait; false when the connection ends or the time runs out.
bool PageClient::fill(std::size_t n, double seconds) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (pending_.size() < n) {
    const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
    if (left <= 0 || !readable(left)) return false;
    char buf[65536];
    const ssize_t got = ::recv(fd_, buf, sizeof buf, 0);
    if (got <= 0) {
      ended_ = true;
      return false;
    }
    pending_.append(buf, static_cast<std::size_t>(got));
  }
  return true;
}

std::optional<std::string> PageClient::nextText(double seconds) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    auto m = nextMessage(std::chrono::duration<double>(deadline - Clock::now()).count());
    if (!m) return std::nullopt;
    if (!m->binary) return std::move(m->bytes);
  }
}

std::optional<PageClient::Message> PageClient::nextMessage(double seconds) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  const auto left = [&] { return std::chrono::duration<double>(deadline - Clock::now()).count(); };
  while (!closeSeen_) {
    if (!fill(2, left())) return std::nullopt;
    const int opcode = pending_[0] & 0x0f;
    std::size_t length = static_cast<unsigned char>(pending_[1]) & 0x7f, header = 2;
    if (length == 126) {
      if (!fill(4, left())) return std::nullopt;
      length =
          (static_cast<unsigned char>(pending_[2]) << 8) | static_cast<unsigned char>(pending_[3]);
      header = 4;
    } else if (length == 127) {
      return std::nullopt;  // the station sends nothing so long
    }
    if (!fill(header + length, left())) return std::nullopt;
    std::string payload = pending_.substr(header, length);
    pending_.erase(0, header + length);
    if (opcode == 1 || opcode == 2) return Message{std::move(payload), opcode == 2};
    if (opcode == 9) sendAll(fd_, frame(10, payload));  // a ping answered
    if (opcode == 8) {
      closeSeen_ = true;
      // A browser answers, and sends nothing more.
      if (answerClose) {
        sendAll(fd_, frame(8, payload));
        ::shutdown(fd_, SHUT_WR);
      }
    }
  }
  return std::nullopt;
}

bool PageClient::waitFor(std::string_view part, double seconds) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < deadline) {
    const auto text = nextText(std::chrono::duration<double>(deadline - Clock::now()).count());
    if (!text) return false;
    if (text->find(part) != std::string::npos) return true;
  }
  return false;
}

bool PageClient::closedByStation(double seconds) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (!closeSeen_ && !ended_ && Clock::now() < deadline)
    nextText(std::chrono::duration<double>(deadline - Clock::now()).count());
  return closeSeen_ || ended_;
}

}  // namespace paragon::testing
