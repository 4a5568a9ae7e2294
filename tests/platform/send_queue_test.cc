// A WebSocket's queue: bounded in bytes, newest views, frames that give way, and a page too far
// behind told apart.
#include "platform/send_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace paragon {
namespace {

using Kind = SocketMessage::Kind;

SocketMessage word(std::string b) { return {std::move(b), false, Kind::Word}; }
SocketMessage view(std::string b) { return {std::move(b), false, Kind::Latest, "state"}; }
SocketMessage frame(std::string b) { return {std::move(b), true, Kind::Frame}; }

std::vector<std::string> drain(SendQueue& q) {
  std::vector<std::string> out;
  for (; !q.empty(); q.pop()) out.push_back(q.front().bytes);
  return out;
}

TEST(SendQueue, OnlyTheNewestViewWaitsAndTheOneOnTheWireIsLeftAlone) {
  SendQueue q(1000);
  ASSERT_TRUE(q.push(view("s1")));  // being written
  ASSERT_TRUE(q.push(view("s2")));
  ASSERT_TRUE(q.push(word("result")));
  ASSERT_TRUE(q.push(view("s3")));
  EXPECT_EQ(drain(q), (std::vector<std::string>{"s1", "result", "s3"}));
  EXPECT_EQ(q.dropped(), 1U);
  EXPECT_EQ(q.bytes(), 0U);
}

TEST(SendQueue, FramesGiveWayOldestFirstAndMemoryStaysWithinTheBound) {
  SendQueue q(10);
  ASSERT_TRUE(q.push(frame("f0")));  // being written
  for (int i = 1; i <= 1000; ++i) {
    ASSERT_TRUE(q.push(frame("f" + std::to_string(i % 10))));
    EXPECT_LE(q.bytes(), 10U);
  }
  ASSERT_TRUE(q.push(word("w")));
  const auto sent = drain(q);
  EXPECT_EQ(sent.front(), "f0");
  EXPECT_EQ(sent.back(), "w");
  EXPECT_EQ(sent[sent.size() - 2], "f0");  // the newest frame (1000 % 10) is kept
  EXPECT_GT(q.dropped(), 990U);
}

TEST(SendQueue, AWordPastTheBoundSaysThePageIsTooFarBehind) {
  SendQueue q(8);
  ASSERT_TRUE(q.push(word("1234")));
  ASSERT_TRUE(q.push(word("5678")));
  EXPECT_FALSE(q.push(word("9")));
  // A view takes its place all the same; a message alone is sent whatever its size.
  EXPECT_TRUE(q.push(view("state")));
  SendQueue empty(4);
  EXPECT_TRUE(empty.push(word("a long answer")));
  q.keepOnlyFront();
  EXPECT_EQ(drain(q), (std::vector<std::string>{"1234"}));
}

}  // namespace
}  // namespace paragon
