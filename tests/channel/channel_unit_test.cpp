/*
 * Unit tests for TcpChannel and ChannelFactory that need no reactor. They cover how the write
 * queue splits appended bytes into nodes, the user-data slots and their count, how the send
 * helpers refuse bad input, the refcount kept per socket, reuse of resting channels under an
 * injected clock, and log stamp formatting. NodeSizes and QueuedBytes walk the write list from
 * GetWrtListHead through next to get each node's size and the queued bytes in order.
 */
#include <apr_network_io.h>
#include <apr_pools.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "channel/async_logging.h"
#include "channel/channel_factory.h"
#include "channel/socket_helpers.h"
#include "channel/socket_refcount.h"
#include "channel/tcp_channel.h"
#include "support/log_capture.h"

using namespace KORVAAPI;

namespace {

// The seed shifts the starting letter, so each append differs from the others and swapped pieces
// would show.
std::string Pattern(std::size_t len, std::size_t seed) {
  std::string text(len, '\0');
  for (std::size_t i = 0; i < len; ++i) {
    text[i] = static_cast<char>('a' + (i + seed) % 26);
  }
  return text;
}

std::vector<int> NodeSizes(const TcpChannel& channel) {
  std::vector<int> sizes;
  for (const WrtBufNode* node = channel.GetWrtListHead(); node; node = node->next) {
    sizes.push_back(node->wlen);
  }
  return sizes;
}

std::string QueuedBytes(const TcpChannel& channel) {
  std::string bytes;
  for (const WrtBufNode* node = channel.GetWrtListHead(); node; node = node->next) {
    bytes.append(node->wbuf, static_cast<std::size_t>(node->wlen));
  }
  return bytes;
}

struct AppendCase {
  // Sizes passed to AppendWriteBuf one after another.
  std::vector<std::size_t> appends;
  // Expected wlen of each node, in list order.
  std::vector<int> nodes;
};

// gtest prints the case with this instead of raw bytes.
void PrintTo(const AppendCase& param, std::ostream* os) {
  *os << param.appends.size() << " appends, " << param.nodes.size() << " nodes";
}

class WriteQueueTest : public ::testing::TestWithParam<AppendCase> {};

TEST_P(WriteQueueTest, SplitsIntoNodesAndKeepsTheBytesInOrder) {
  TcpChannel channel(nullptr);
  std::string expected;
  for (std::size_t i = 0; i < GetParam().appends.size(); ++i) {
    const std::string piece = Pattern(GetParam().appends[i], i);
    channel.AppendWriteBuf(piece.data(), piece.size());
    expected += piece;
  }
  EXPECT_EQ(NodeSizes(channel), GetParam().nodes);
  EXPECT_EQ(QueuedBytes(channel), expected);
  // GetWriteSize must equal the total bytes appended.
  EXPECT_EQ(channel.GetWriteSize(), static_cast<int>(expected.size()));
}

// The cases fix the splitting rules. Up to 1399 bytes fit one node. An append of 1400 or more
// starts with an empty node and then fills nodes of 1399, so 3000 gives 0, 1399, 1399 and 202 (2 ×
// 1399 + 202). A later append that fits joins the last node (100 + 1299 gives one node of 1399);
// one that does not fit starts a new node (100 + 1300). An empty append queues nothing.
INSTANTIATE_TEST_SUITE_P(Appends, WriteQueueTest,
                         ::testing::Values(AppendCase{{3000}, {0, 1399, 1399, 202}}, AppendCase{{100}, {100}},
                                           AppendCase{{1399}, {1399}}, AppendCase{{1400}, {0, 1399, 1}},
                                           AppendCase{{100, 1299}, {1399}}, AppendCase{{100, 1300}, {100, 1300}},
                                           AppendCase{{0}, {}}, AppendCase{{2798, 5}, {0, 1399, 1399, 5}}),
                         [](const ::testing::TestParamInfo<AppendCase>& info) {
                           // Builds names such as append_100_1299 from the sizes.
                           std::string name = "append";
                           for (std::size_t size : info.param.appends) {
                             name += "_" + std::to_string(size);
                           }
                           return name;
                         });

TEST(WriteQueue, ReleaseEmptiesTheQueue) {
  TcpChannel channel(nullptr);
  const std::string data = Pattern(5000, 0);
  channel.AppendWriteBuf(data.data(), data.size());
  // Release frees every node and resets the queued size.
  channel.ReleaseWrtBuf();
  EXPECT_EQ(channel.GetWrtListHead(), nullptr);
  EXPECT_EQ(channel.GetWriteSize(), 0);
}

struct UserDataStep {
  int key;
  // false stores null, which clears the slot.
  bool store;  // false stores null
  // Expected return value of SetChannelUserData.
  int result;
  // Expected slot count after the step.
  unsigned count;
};

TEST(ChannelUserData, ResultAndCountFollowTheSlots) {
  TcpChannel channel(nullptr);
  int a = 1;
  // Keys 16 and -1 are refused with -1. Clearing an empty slot returns 0. A first store returns 0
  // and raises the count, and a store into an occupied slot returns 1 and leaves the count as it
  // is. Clearing an occupied slot returns 1 and lowers the count.
  const UserDataStep steps[] = {
      {16, true, -1, 0}, {-1, true, -1, 0}, {0, false, 0, 0}, {0, true, 0, 1},
      {0, true, 1, 1},   {15, true, 0, 2},  {0, false, 1, 1}, {0, false, 0, 1},
  };
  for (const auto& step : steps) {
    EXPECT_EQ(channel.SetChannelUserData(step.store ? &a : nullptr, step.key), step.result) << "key " << step.key;
    EXPECT_EQ(channel.GetUserDataCount(), step.count) << "key " << step.key;
  }
  EXPECT_EQ(channel.GetChannelUserData(15), &a);
  EXPECT_EQ(channel.GetChannelUserData(16), nullptr);
}

TEST(ChannelUserData, LastReleaseOfADisconnectedChannelClearsTheSlots) {
  TcpChannel channel(nullptr);
  int a = 1;
  channel.SetChannelUserData(&a, 3);
  channel.AddRef();
  channel.AddRef();
  // Marks the channel disconnected, which lets the last DecRef clear the slots.
  channel.SetConnectStatus(1);
  // A release that is not the last one keeps the user data.
  EXPECT_EQ(channel.DecRef(), 1u);
  EXPECT_EQ(channel.GetChannelUserData(3), &a);
  EXPECT_EQ(channel.DecRef(), 0u);
  EXPECT_EQ(channel.GetChannelUserData(3), nullptr);
  EXPECT_EQ(channel.GetUserDataCount(), 0u);
}

TEST(SendHelpers, RefuseWhatCannotBeSent) {
  std::size_t len = 10;
  // A null socket sends nothing: APR_EAGAIN, with len set to 0.
  EXPECT_EQ(send(nullptr, "0123456789", len, 0, 0), APR_EAGAIN);
  EXPECT_EQ(len, 0u);
  // Zero length, or a zero last argument, gives -1.
  EXPECT_EQ(send_block(nullptr, "x", 0, 10), -1);
  EXPECT_EQ(send_block(nullptr, "x", 1, 0), -1);
}

class AprPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    channel_test::StartApr();
    ASSERT_EQ(apr_pool_create(&pool_, nullptr), APR_SUCCESS);
  }
  void TearDown() override { apr_pool_destroy(pool_); }

  // A socket in a child pool of its own, as the acceptor makes them.
  apr_socket_t* NewSocket() {
    apr_pool_t* child = nullptr;
    // Child of pool_, so TearDown frees it along with the parent.
    apr_pool_create(&child, pool_);
    apr_socket_t* sock = nullptr;
    apr_socket_create(&sock, APR_INET, SOCK_STREAM, APR_PROTO_TCP, child);
    return sock;
  }

  apr_pool_t* pool_ = nullptr;
};

TEST_F(AprPoolTest, SocketRefcountIsKeptPerSocket) {
  apr_socket_t* first = nullptr;
  apr_socket_t* second = nullptr;
  ASSERT_EQ(apr_socket_create(&first, APR_INET, SOCK_STREAM, APR_PROTO_TCP, pool_), APR_SUCCESS);
  ASSERT_EQ(apr_socket_create(&second, APR_INET, SOCK_STREAM, APR_PROTO_TCP, pool_), APR_SUCCESS);
  // A fresh socket starts at 0.
  EXPECT_EQ(apr_socket_refcount(first), 0u);
  EXPECT_EQ(apr_socket_increment(first), APR_SUCCESS);
  apr_socket_increment(first);
  apr_socket_decrement(first);
  apr_socket_increment(second);
  // Two increments and one decrement leave 1 on the first socket, and the second counts apart from
  // it.
  EXPECT_EQ(apr_socket_refcount(first), 1u);
  EXPECT_EQ(apr_socket_refcount(second), 1u);
  // A null socket reads as 0.
  EXPECT_EQ(apr_socket_refcount(nullptr), 0u);
}

// Fake time for the factory; the tests set it directly, and it is shared between tests.
std::int64_t g_factoryNow = 0;
std::int64_t FactoryClock() { return g_factoryNow; }

TEST_F(AprPoolTest, FactoryReusesARestedChannelWithTheNewSocket) {
  ChannelFactory factory(FactoryClock);
  TcpChannel* first = factory.GetTcpChannel(NewSocket());
  first->SetConnectStatus(1);
  factory.RemoveTcpChannel(first);
  factory.RemoveTcpChannel(first);  // a second return must not list it twice

  // Exactly kChannelRestSeconds after the disconnect is not yet enough to reuse the channel.
  g_factoryNow = first->GetDisconnectTime() + kChannelRestSeconds;
  TcpChannel* notRested = factory.GetTcpChannel(NewSocket());
  EXPECT_NE(notRested, first);

  // One second more lets the factory hand back the same channel with the new socket.
  g_factoryNow = first->GetDisconnectTime() + kChannelRestSeconds + 1;
  apr_socket_t* fresh = NewSocket();
  TcpChannel* reused = factory.GetTcpChannel(fresh);
  EXPECT_EQ(reused, first);
  EXPECT_EQ(reused->GetSocket(), fresh);
  EXPECT_FALSE(reused->IsDisconnected());
  // The reused channel is in use again, so the next request gets another one.
  EXPECT_NE(factory.GetTcpChannel(NewSocket()), first);
  // Three channels in all: first, notRested and the last one.
  EXPECT_EQ(factory.GetChannelCount(), 3u);
}

TEST_F(AprPoolTest, FactoryReusesAtOnceWhenTooManyChannelsRest) {
  // No time passes here, so only the number of resting channels allows reuse.
  g_factoryNow = 0;
  ChannelFactory factory(FactoryClock);
  std::vector<TcpChannel*> resting;
  for (std::size_t i = 0; i <= kMaxRestingChannels; ++i) {
    resting.push_back(factory.GetTcpChannel(NewSocket()));
  }
  for (TcpChannel* channel : resting) {
    factory.RemoveTcpChannel(channel);
  }
  resting.front()->AddRef();  // a channel still referenced is never reused
  EXPECT_EQ(factory.GetChannelCount(), kMaxRestingChannels + 1);
  // With the front channel still referenced, a new channel is made.
  TcpChannel* next = factory.GetTcpChannel(NewSocket());
  EXPECT_EQ(factory.GetChannelCount(), kMaxRestingChannels + 2);
  resting.front()->DecRef();
  // Once released, the front channel is handed out at once even though no time has passed.
  EXPECT_EQ(factory.GetTcpChannel(NewSocket()), resting.front());
  std::vector<TcpChannel*> all;
  // Only next and the reused front channel are returned, the front one last.
  EXPECT_EQ(factory.GetAllChannels(all, false), 2u);
  EXPECT_EQ(all.back(), resting.front());
  EXPECT_NE(next, resting.front());
}

TEST(LogStamp, FillsExactlyTheStampBytes) {
  // Zeroed, with 'T' right after the stamp. A terminator written by FormatLogStamp would cut off
  // the 'T', and a longer write would overwrite it.
  char line[kLogStampLen + 2] = {};
  line[kLogStampLen] = 'T';
  FormatLogStamp(apr_time_now(), line);
  const std::string text(line);
  EXPECT_TRUE(channel_test::StartsWithLogStamp(text)) << text;
  // Stamp plus 'T': exactly kLogStampLen bytes were written.
  EXPECT_EQ(text.size(), static_cast<std::size_t>(kLogStampLen + 1)) << text;
}

}  // namespace
