// A page that stops reading its WebSocket (but still sends its word now and then) while the
// station streams to it and updates its view:
// for a minute (the seconds in PARAGON_BACKLOG_SECONDS when given) the station's memory stays
// flat, and once the page reads again it is sent the newest view and the newest frames.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/http_server.h"
#include "support/page_client.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PARAGON_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define PARAGON_SANITIZED 1
#endif
#endif

namespace paragon {
namespace {

using Clock = std::chrono::steady_clock;

// The resident memory of this process, in bytes.
long residentBytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

TEST(SocketBacklog, APageThatReadsNothingForAMinuteCostsNoMemoryAndIsThenSentTheNewest) {
  const char* given = std::getenv("PARAGON_BACKLOG_SECONDS");
  const double seconds = given ? std::atof(given) : 60;
  std::mutex guard;
  std::shared_ptr<WebSocket> socket;
  HttpServer server(
      ListenAddress{"127.0.0.1", 0}, 1024,
      [&](HttpServer::ConnectionId, const HttpServer::Request&,
          const HttpServer::Respond& respond) {
        auto events = std::make_shared<SocketEvents>();
        events->opened = [&](std::shared_ptr<WebSocket> s) {
          const std::lock_guard lock(guard);
          socket = std::move(s);
        };
        HttpServer::Response accept;
        accept.upgrade = events;
        respond(std::move(accept));
      },
      nullptr);
  testing::PageClient page(server.port(), "");
  ASSERT_TRUE(page.open()) << page.answer();
  std::shared_ptr<WebSocket> s;
  for (int i = 0; i < 500 && !s; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::lock_guard lock(guard);
    s = socket;
  }
  ASSERT_TRUE(s);

  // A frame of a kilobyte every millisecond, as a stream sends, and the view every ten.
  const auto start = Clock::now();
  const auto end = start + std::chrono::duration<double>(seconds);
  long settled = 0;
  auto nextWord = start;
  int sent = 0;
  std::string frame(1024, 'x');
  while (Clock::now() < end) {
    const std::string number = std::to_string(sent);
    frame.replace(0, number.size() + 1, number + " ");
    s->send(SocketMessage{frame, true, SocketMessage::Kind::Frame});
    if (sent % 10 == 0)
      s->send(SocketMessage{"state " + number, false, SocketMessage::Kind::Latest, "state"});
    ++sent;
    if (settled == 0 && Clock::now() - start > std::chrono::seconds(5)) settled = residentBytes();
    // The page is alive (it sends its word now and then, as a page does, and so is not taken
    // for a silent connection), but reads nothing.
    if (Clock::now() >= nextWord) {
      page.sendText(R"({"type":"ping"})");
      nextWord += std::chrono::seconds(5);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const long grown = residentBytes() - settled;
#ifndef PARAGON_SANITIZED
  // The sanitizers keep what is freed for a while: memory is measured without them.
  if (settled != 0) {
    EXPECT_LT(grown, 4L << 20) << "grew by " << grown << " bytes";
  }
#else
  (void)grown;
#endif
  const int lastView = (sent - 1) / 10 * 10;

  // Reading again: the frames that fitted, the newest among them, and the newest view.
  int frames = 0;
  std::string lastFrame, lastText;
  while (lastText != "state " + std::to_string(lastView)) {
    const auto m = page.nextMessage(10);
    ASSERT_TRUE(m) << "the newest view never came; the last was " << lastText;
    if (m->binary) {
      ++frames;
      lastFrame = m->bytes.substr(0, m->bytes.find(' '));
    } else {
      lastText = m->bytes;
    }
  }
  while (const auto m = page.nextMessage(0.5))
    if (m->binary) {
      ++frames;
      lastFrame = m->bytes.substr(0, m->bytes.find(' '));
    }
  EXPECT_EQ(lastFrame, std::to_string(sent - 1));
  EXPECT_LT(frames, sent / 2) << "frames were kept, not dropped";
}

}  // namespace
}  // namespace paragon
