#pragma once
// A browser page as the station's tests need one, written from RFC 6455: it opens the page's
// WebSocket with a cookie, sends masked text frames, reads the station's frames, and answers a
// close frame or leaves it unanswered (a page that hangs), as it is told.
#include <optional>
#include <string>
#include <string_view>

namespace paragon::testing {

class PageClient {
 public:
  // Opens /ws on the station at `port` with `cookie` ("paragon_session=..."); `origin` is the
  // page's, "http://127.0.0.1:PORT" unless another is named.
  PageClient(int port, const std::string& cookie, const std::string& origin = "");
  ~PageClient();
  PageClient(const PageClient&) = delete;
  PageClient& operator=(const PageClient&) = delete;

  // The status line the upgrade was answered with ("HTTP/1.1 101 Switching Protocols").
  const std::string& answer() const { return answer_; }
  bool open() const { return answer_.find(" 101 ") != std::string::npos; }
  void sendText(std::string_view text);
  // The next text message within `seconds`, binary ones passed over; nothing when none came (a
  // close frame is answered when `answerClose`, and ends the reading).
  std::optional<std::string> nextText(double seconds = 5);
  // The next text or binary message within `seconds`, and which it was.
  struct Message {
    std::string bytes;
    bool binary = false;
  };
  std::optional<Message> nextMessage(double seconds = 5);
  // Reads until a text message holds `part`; whether one did.
  bool waitFor(std::string_view part, double seconds = 5);
  // Whether the station closed the connection (or sent its close frame) within `seconds`.
  bool closedByStation(double seconds = 5);
  // The page closes its WebSocket (a close frame, 1000), as a page that navigates away.
  void closeFromPage();
  // Drops the connection without a word, as a tab closed or a network gone.
  void vanish();
  bool answerClose = true;

 private:
  bool readable(double seconds);
  bool fill(std::size_t n, double seconds);
  int fd_ = -1;
  std::string answer_, pending_;
  bool closeSeen_ = false, ended_ = false;
};

}  // namespace paragon::testing
