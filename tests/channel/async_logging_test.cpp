/*
 * Tests the asynchronous logger through a capture sink that records each line the writer emits.
 * Lines from several threads must arrive whole and in each thread's order, long texts are cut to
 * kMaxLogTextLen, levels at or below the logger's are dropped, and a full queue reports the
 * refused text. Each test configures a logger, logs, and then calls Stop so that the queue is
 * drained before the captured lines are read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "channel/async_logging.h"
#include "support/log_capture.h"

using namespace KORVAAPI;
using namespace std::chrono_literals;

namespace {

constexpr int kLevel = 9;
constexpr int kPrefill = 64;

// Strips the writer's stamp after checking its form.
std::string TextOf(const std::string& line) {
  EXPECT_TRUE(channel_test::StartsWithLogStamp(line)) << line;
  // A line shorter than the stamp gives "" instead of letting substr throw; the failed expectation
  // above already reports it.
  return line.size() < static_cast<std::size_t>(kLogStampLen) ? "" : line.substr(kLogStampLen);
}

class AsyncLoggingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    channel_test::StartApr();
    capture().Install();
  }
  void TearDown() override {
    // Release comes before Uninstall, so that a writer still held by a HoldWhile test is let go
    // before the capture goes away.
    capture().Release();
    capture().Uninstall();
  }
  static channel_test::LogCapture& capture() { return channel_test::LogCapture::Instance(); }
};

TEST_F(AsyncLoggingTest, WriterKeepsEveryLineWholeAndInOrder) {
  constexpr int kThreads = 4;
  constexpr int kLinesPerThread = 1500;
  AsyncLogging logger(kPrefill);
  ASSERT_TRUE(logger.Configure());
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([&logger, t] {
      for (int i = 0; i < kLinesPerThread; ++i) {
        LOG_ASYNC(&logger, kLevel, "thread %d line %05d %s", t, i, "payload");
      }
    });
  }
  for (auto& writer : writers) {
    writer.join();
  }
  logger.Stop();  // writes what is still queued before it returns

  // next[t] is the index expected next from thread t. Threads may interleave, but each thread's
  // lines must come in the order it logged them, with none missing, doubled or split.
  std::vector<int> next(kThreads, 0);
  const auto lines = capture().Lines();
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLinesPerThread));
  for (const auto& line : lines) {
    int t = -1;
    int i = -1;
    char tail[16] = {};
    ASSERT_EQ(std::sscanf(TextOf(line).c_str(), "thread %d line %d %15s", &t, &i, tail), 3) << line;
    ASSERT_TRUE(t >= 0 && t < kThreads) << line;
    EXPECT_EQ(i, next[t]++) << line;
    EXPECT_STREQ(tail, "payload");
  }
}

TEST_F(AsyncLoggingTest, LongTextIsCutAndStillEnded) {
  AsyncLogging logger(kPrefill);
  ASSERT_TRUE(logger.Configure());
  // Without a NUL, the length given to LOG_ASYNC2 is the only bound. A length of 10 gives ten
  // 'u's, while the full size is cut to kMaxLogTextLen, as is the long formatted text. A text of
  // exactly kMaxLogTextLen is kept whole.
  const std::vector<char> unterminated(kLogItemBufSize * 2, 'u');  // holds no NUL
  const std::string formatted(kLogItemBufSize * 2, 'f');
  const std::string exact(kMaxLogTextLen, 'e');
  LOG_ASYNC2(&logger, kLevel, unterminated.data(), 10);
  LOG_ASYNC2(&logger, kLevel, unterminated.data(), unterminated.size());
  LOG_ASYNC(&logger, kLevel, "%s", formatted.c_str());
  LOG_ASYNC(&logger, kLevel, "%s", exact.c_str());
  logger.Stop();

  const auto lines = capture().Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(TextOf(lines[0]), std::string(10, 'u'));
  EXPECT_EQ(TextOf(lines[1]), std::string(kMaxLogTextLen, 'u'));
  EXPECT_EQ(TextOf(lines[2]), std::string(kMaxLogTextLen, 'f'));
  EXPECT_EQ(TextOf(lines[3]), exact);
}

TEST_F(AsyncLoggingTest, LevelsAtOrBelowTheLoggersAreDropped) {
  AsyncLogging logger(kPrefill);
  ASSERT_TRUE(logger.Configure());
  // A second Configure fails, a second Stop does no harm, and a line logged after Stop never
  // appears.
  EXPECT_FALSE(logger.Configure());
  LOG_ASYNC(&logger, kDefaultAsyncLogLevel, "dropped");
  LOG_ASYNC(&logger, kDefaultAsyncLogLevel + 1, "kept");
  // Raising the level to kLevel drops lines at kLevel itself, so only "kept" survives.
  logger.SetLogLevel(kLevel);
  LOG_ASYNC(&logger, kLevel, "dropped too");
  logger.Stop();
  logger.Stop();
  LOG_ASYNC(&logger, kLevel + 1, "after stop");

  const auto lines = capture().Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(TextOf(lines[0]), "kept");
}

TEST_F(AsyncLoggingTest, FullQueueLogsTheRefusedTextByItsLength) {
  constexpr int kBusyQueueSlots = 16384;
  AsyncLogging logger(kPrefill);
  ASSERT_TRUE(logger.Configure());
  // The writer stops at the first line until released, so the queue fills up.
  capture().HoldWhile([](const std::string& line) { return line.find("hold") != std::string::npos; });
  LOG_ASYNC(&logger, kLevel, "hold");
  ASSERT_TRUE(capture().WaitForHeld(10s));
  // With the writer held on the first line, these kBusyQueueSlots lines leave no room for the next
  // push.
  for (int i = 0; i < kBusyQueueSlots; ++i) {
    LOG_ASYNC(&logger, kLevel, "queued %d", i);
  }
  const char refused[] = {'r', 'e', 'f', 'u', 's', 'e', 'd', '!', '!', '!'};
  // refused has no NUL, so the failure message shows its length, 10, followed by exactly its ten
  // bytes.
  LOG_ASYNC2(&logger, kLevel, refused, sizeof refused);
  EXPECT_TRUE(capture().Contains("LogMessage: push failed - 10,refused!!!"));
  capture().Release();
  logger.Stop();
  // The count is the held line, the kBusyQueueSlots queued lines and the failure message, which
  // makes kBusyQueueSlots + 2.
  EXPECT_EQ(capture().Lines().size(), static_cast<std::size_t>(kBusyQueueSlots + 2));
}

}  // namespace
