/*
 * Runs the reactor and TcpChannel end to end over loopback TCP, once per poll mode. Each
 * ReactorTest starts a Reactor with an acceptor on an ephemeral port and runs it on its own
 * thread, then connects a client with TCPConnector_create. A RecordingHandler takes the callbacks
 * on the reactor thread and keeps them under a mutex, and the test thread waits on its condition
 * variable. StartReactor must run before Connect. TearDown stops and joins the reactor before the
 * pools are destroyed. The last test checks a refused connect without any reactor.
 */
#include <apr_network_io.h>
#include <apr_pools.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "channel/reactor.h"
#include "channel/socket_helpers.h"
#include "channel/tcp_channel.h"
#include "runtime/net_helpers.h"
#include "support/log_capture.h"

using namespace KORVAAPI;
using namespace std::chrono_literals;

namespace {

constexpr const char* kLoopback = "127.0.0.1";
// Poll timeout in microseconds: 100000 us is 100 ms per poll round.
constexpr apr_interval_time_t kPollTimeoutUs = 100000;
constexpr int kPollSize = 64;
// Upper bound for every wait in the handler; a wait that reaches it returns false and the test
// fails instead of hanging.
constexpr auto kWaitLimit = 10s;

// Produces deterministic letters whose order changes every 251 bytes, so lost, repeated or
// reordered blocks change the bytes compared. For example, i = 1 gives 'H' (7 % 26), and i = 251
// gives (1757 + 1) % 26 = 16, 'Q', where the plain 7i term alone would give 'P'.
std::string Pattern(std::size_t len) {
  std::string text(len, '\0');
  for (std::size_t i = 0; i < len; ++i) {
    text[i] = static_cast<char>('A' + (i * 7 + i / 251) % 26);
  }
  return text;
}

// Records what the reactor reports. With `consume` the handler empties the read
// buffer after each call; without it the buffer fills up.
class RecordingHandler : public EventHandler {
 public:
  explicit RecordingHandler(bool consume) : consume_(consume) {}

  // Runs on the reactor thread; every callback records under lock_ and notifies so WaitFor
  // re-checks its predicate.
  void OnConnection(TcpChannel* channel) override {
    std::lock_guard<std::mutex> guard(lock_);
    connected_.push_back(channel);
    changed_.notify_all();
  }
  void OnDisconnected(TcpChannel* channel) override {
    std::lock_guard<std::mutex> guard(lock_);
    disconnected_.push_back(channel);
    changed_.notify_all();
  }
  void OnRecv(TcpChannel* channel, char* data, apr_size_t len) override {
    std::lock_guard<std::mutex> guard(lock_);
    // Without consuming, each call repeats what the buffer held before; a shorter
    // buffer means the reactor emptied it.
    const apr_size_t start = len > seen_ ? seen_ : 0;
    // Example without consuming: seen_ = 10 and len = 25 gives start 10, so only bytes 10..24 are
    // appended.
    received_.append(data + start, len - start);
    // Remembers the buffer length so the next call skips what is already recorded.
    seen_ = len;
    // ResetReadBuf empties the channel's buffer, so the next call's data starts at its beginning
    // and seen_ must match that.
    if (consume_) {
      channel->ResetReadBuf();
      seen_ = 0;
    }
    changed_.notify_all();
  }
  // Accepts every call without doing anything.
  int OnRecvEx(TcpChannel*) override { return APR_SUCCESS; }

  // Returns the newest connected channel, or nullptr when none arrives within kWaitLimit.
  TcpChannel* WaitForConnection() {
    TcpChannel* channel = nullptr;
    WaitFor([&] {
      channel = connected_.empty() ? nullptr : connected_.back();
      return channel != nullptr;
    });
    return channel;
  }
  // True once the total received bytes reach count, false on timeout.
  bool WaitForBytes(std::size_t count) {
    return WaitFor([&] { return received_.size() >= count; });
  }
  bool WaitForDisconnect() {
    return WaitFor([&] { return !disconnected_.empty(); });
  }
  // Returns a copy under the lock, since the reactor thread may append at the same time.
  std::string Received() {
    std::lock_guard<std::mutex> guard(lock_);
    return received_;
  }
  std::vector<TcpChannel*> Disconnected() {
    std::lock_guard<std::mutex> guard(lock_);
    return disconnected_;
  }

 private:
  // `done` runs with the handler's lock held.
  template <typename Done>
  bool WaitFor(Done done) {
    std::unique_lock<std::mutex> lock(lock_);
    // The predicate form re-checks after each notify and each spurious wakeup. It returns the
    // predicate's last result, so a timeout yields false.
    return changed_.wait_for(lock, kWaitLimit, [&] { return done(); });
  }

  bool consume_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<TcpChannel*> connected_;
  std::vector<TcpChannel*> disconnected_;
  std::string received_;
  // Length of the read buffer at the last OnRecv; it stays 0 in consuming mode.
  apr_size_t seen_ = 0;
};

// A reactor on 127.0.0.1 with an ephemeral port, running on a thread of its own.
// The parameter chooses the poll callback set (1) or the poll set (0).
class ReactorTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    channel_test::StartApr();
    channel_test::LogCapture::Instance().Install();
    ASSERT_EQ(apr_pool_create(&pool_, nullptr), APR_SUCCESS);
    // Client sockets come from a pool of their own, apart from the pool given to the reactor.
    ASSERT_EQ(apr_pool_create(&clientPool_, nullptr), APR_SUCCESS);
  }

  void TearDown() override {
    // The reactor thread must have ended before the pools it uses are destroyed.
    StopReactor();
    apr_pool_destroy(clientPool_);
    apr_pool_destroy(pool_);
    channel_test::LogCapture::Instance().Uninstall();
  }

  void StartReactor(EventHandler* handler) {
    reactor_ = std::make_unique<Reactor>();
    // GetParam picks the poll mode: 1 for the poll callback set, 0 for the poll set.
    ASSERT_EQ(reactor_->Create(pool_, kPollSize, kPollTimeoutUs, GetParam()), APR_SUCCESS);
    reactor_->SetEventHandler(handler);
    apr_socket_t* listener = nullptr;
    // Port 0 asks for an ephemeral port; get_local_ip then reads back the port actually bound into
    // port_.
    ASSERT_EQ(TCPAcceptor_create(reactor_->GetPool(), kLoopback, 0, &listener), APR_SUCCESS);
    char ip[kPeerIpSize] = {};
    get_local_ip(listener, ip, sizeof ip, &port_);
    ASSERT_STREQ(ip, kLoopback);
    ASSERT_GT(port_, 0);
    ASSERT_EQ(reactor_->SetAcceptor(listener), APR_SUCCESS);
    // Run blocks until Destory is called; its result is kept for StopReactor to check.
    runner_ = std::thread([this] { runResult_ = reactor_->Run(); });
  }

  void StopReactor() {
    // A test that failed before StartReactor has no reactor to stop.
    if (!reactor_) {
      return;
    }
    // Destory ends the Run loop, so the join below can return.
    reactor_->Destory();
    runner_.join();
    EXPECT_EQ(runResult_, APR_SUCCESS);
    reactor_.reset();
  }

  apr_socket_t* Connect() {
    apr_socket_t* sock = nullptr;
    // A failed connect is recorded but does not stop the test; the socket may then be null.
    EXPECT_EQ(TCPConnector_create(clientPool_, kLoopback, port_, &sock), APR_SUCCESS);
    return sock;
  }

  static void SendAll(apr_socket_t* sock, const std::string& data) {
    // Blocking send of the whole string; a failure is recorded but not fatal.
    EXPECT_EQ(send_block(sock, data.data(), data.size(), kWriteNodePayload), APR_SUCCESS);
  }

  static std::string ReadExactly(apr_socket_t* sock, std::size_t count) {
    std::string data(count, '\0');
    std::size_t got = 0;
    while (got < count) {
      apr_size_t len = count - got;
      // The loop stops only when recv fails and delivered nothing, so bytes that come together
      // with an error still count. A result shorter than count means the connection ended first.
      if (apr_socket_recv(sock, &data[got], &len) != APR_SUCCESS && len == 0) {
        break;
      }
      got += len;
    }
    data.resize(got);
    return data;
  }

  apr_pool_t* pool_ = nullptr;
  apr_pool_t* clientPool_ = nullptr;
  std::unique_ptr<Reactor> reactor_;
  std::thread runner_;
  apr_status_t runResult_ = APR_SUCCESS;
  int port_ = 0;
};

TEST_P(ReactorTest, HostSendsAndReceivesThroughAcceptorAndConnector) {
  RecordingHandler handler(true);
  StartReactor(&handler);
  apr_socket_t* client = Connect();
  TcpChannel* channel = handler.WaitForConnection();
  ASSERT_NE(channel, nullptr);
  // The channel's peer address must be the client's own local address, port included.
  EXPECT_STREQ(channel->GetPeerAddress().ip, kLoopback);
  int clientPort = 0;
  char clientIp[kPeerIpSize] = {};
  get_local_ip(client, clientIp, sizeof clientIp, &clientPort);
  EXPECT_EQ(channel->GetPeerAddress().port, clientPort);

  const std::string request = "1000|hello\r\n";
  SendAll(client, request);
  ASSERT_TRUE(handler.WaitForBytes(request.size()));
  EXPECT_EQ(handler.Received(), request);

  const std::string answer = "1001|world\r\n";
  std::size_t len = answer.size();
  // WriteData takes len by reference and sets it to the number of bytes it accepted; here all of
  // them must be accepted.
  EXPECT_EQ(channel->WriteData(answer.data(), len), APR_SUCCESS);
  EXPECT_EQ(len, answer.size());
  EXPECT_EQ(ReadExactly(client, answer.size()), answer);
}

TEST_P(ReactorTest, LargeWriteIsQueuedInNodesAndFlushedInOrder) {
  RecordingHandler handler(true);
  StartReactor(&handler);
  apr_socket_t* client = Connect();
  TcpChannel* channel = handler.WaitForConnection();
  ASSERT_NE(channel, nullptr);

  const std::string payload = Pattern(4 * 1024 * 1024);
  std::size_t len = payload.size();
  // 4 MiB is more than the socket buffers take at once, so the rest may be queued and reported as
  // kWriteQueued.
  const apr_status_t rv = channel->WriteData(payload.data(), len);
  ASSERT_TRUE(rv == APR_SUCCESS || rv == kWriteQueued) << rv;
  for (const WrtBufNode* node = channel->GetWrtListHead(); node; node = node->next) {
    ASSERT_LE(node->wlen, kWriteNodePayload);
  }

  std::string received;
  // The client side is drained at the same time; otherwise the socket buffers would fill and the
  // queue could never flush.
  std::thread reader([&] { received = ReadExactly(client, payload.size()); });
  const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
  apr_status_t flushed = APR_EAGAIN;
  // WriteData with no arguments flushes the queue, and APR_EAGAIN means bytes are still pending.
  // It retries every 1 ms until the queue is empty or the deadline passes.
  while (flushed == APR_EAGAIN && std::chrono::steady_clock::now() < deadline) {
    flushed = channel->WriteData();
    std::this_thread::sleep_for(1ms);
  }
  reader.join();
  EXPECT_EQ(flushed, APR_SUCCESS);
  EXPECT_EQ(channel->GetWriteSize(), 0);
  EXPECT_TRUE(received == payload) << "received " << received.size() << " bytes";
}

TEST_P(ReactorTest, WriteQueueOfAPeerThatNeverReadsStaysBounded) {
  RecordingHandler handler(true);
  StartReactor(&handler);
  // The client socket is never read, so nothing the server sends is taken off the connection.
  Connect();
  TcpChannel* channel = handler.WaitForConnection();
  ASSERT_NE(channel, nullptr);

  // No NUL anywhere near the chunk: its log line must stop at its length.
  const std::vector<char> chunk(64 * 1024, 'z');
  constexpr int kMaxChunks = 400;
  apr_status_t rv = APR_SUCCESS;
  std::size_t len = chunk.size();
  // Writes until a call accepts nothing. The cap of 400 chunks (25 MiB) ends the loop even if no
  // write is refused.
  for (int i = 0; i < kMaxChunks; ++i) {
    len = chunk.size();
    rv = channel->WriteData(chunk.data(), len);
    // The queue bound is checked after every single write, not only at the end.
    ASSERT_LE(static_cast<std::size_t>(channel->GetWriteSize()), kMaxWriteQueueBytes);
    if (len == 0) {
      break;
    }
  }
  // The refused write reports APR_EAGAIN with len 0 and logs the size limit.
  EXPECT_EQ(rv, APR_EAGAIN);
  EXPECT_EQ(len, 0u);
  EXPECT_TRUE(channel_test::LogCapture::Instance().Contains("WriteData: MAX_WBUF_SIZE"));
}

TEST_P(ReactorTest, ConcurrentWritersNeverQueuePastTheBound) {
  RecordingHandler handler(true);
  StartReactor(&handler);
  Connect();
  TcpChannel* channel = handler.WaitForConnection();
  ASSERT_NE(channel, nullptr);

  // Writes smaller than the bound: none of them may carry the queue past it.
  constexpr int kWriters = 8;
  constexpr int kMaxWritesEach = 4000;
  const std::vector<char> chunk(16 * 1024, 'w');
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&] {
      for (int i = 0; i < kMaxWritesEach; ++i) {
        std::size_t len = chunk.size();
        channel->WriteData(chunk.data(), len);
        if (len == 0) {
          return;
        }
      }
    });
  }
  for (std::thread& writer : writers) {
    writer.join();
  }
  EXPECT_LE(static_cast<std::size_t>(channel->GetWriteSize()), kMaxWriteQueueBytes);
  // The queue ends within one chunk of the bound, so writes were refused only when a chunk would
  // no longer fit.
  EXPECT_GT(static_cast<std::size_t>(channel->GetWriteSize()), kMaxWriteQueueBytes - chunk.size());
}

TEST_P(ReactorTest, PeerClosingDisconnectsTheChannel) {
  RecordingHandler handler(true);
  StartReactor(&handler);
  apr_socket_t* client = Connect();
  TcpChannel* channel = handler.WaitForConnection();
  ASSERT_NE(channel, nullptr);
  channel->AddRef();  // keeps the channel ours after the disconnect

  // Closing the client makes the reactor see the end of the connection and call OnDisconnected.
  apr_socket_close(client);
  ASSERT_TRUE(handler.WaitForDisconnect());
  EXPECT_EQ(handler.Disconnected().front(), channel);
  EXPECT_TRUE(channel->IsDisconnected());
  std::vector<TcpChannel*> busy;
  // With false as its second argument, GetAllChannels returns nothing once the only connection has
  // closed.
  reactor_->GetChannelFactory().GetAllChannels(busy, false);
  EXPECT_TRUE(busy.empty());

  // Writing to the closed connection fails; it is not reported as sent or queued.
  const std::string late = "late";
  std::size_t len = late.size();
  // The late write must be refused and must not report success or queueing.
  apr_status_t rv = channel->WriteData(late.data(), len);
  EXPECT_NE(rv, APR_SUCCESS);
  EXPECT_NE(rv, kWriteQueued);
  // Nothing is accepted and nothing is queued.
  EXPECT_EQ(len, 0u);
  EXPECT_EQ(channel->GetWriteSize(), 0);
  // Balances the AddRef above.
  channel->DecRef();
}

TEST_P(ReactorTest, FullReadBufferIsEmptiedAndTheConnectionStays) {
  // The handler does not consume, so the channel's read buffer fills up.
  RecordingHandler handler(false);
  StartReactor(&handler);
  apr_socket_t* client = Connect();
  ASSERT_NE(handler.WaitForConnection(), nullptr);

  // Three read buffers of data force the buffer to fill more than once.
  const std::string stream = Pattern(3 * kReadBufSize);
  SendAll(client, stream);
  ASSERT_TRUE(handler.WaitForBytes(stream.size()));
  const std::string tail = "tail";
  // Bytes sent after the overflow show that the connection still reads.
  SendAll(client, tail);
  ASSERT_TRUE(handler.WaitForBytes(stream.size() + tail.size()));

  EXPECT_TRUE(handler.Received() == stream + tail);
  EXPECT_TRUE(handler.Disconnected().empty());
  // The reactor logs that it emptied the full buffer.
  EXPECT_TRUE(channel_test::LogCapture::Instance().Contains("DoRecv: data too long"));
}

TEST_P(ReactorTest, SendGivesUpOnAPeerThatNeverReads) {
  RecordingHandler handler(true);
  StartReactor(&handler);
  Connect();
  TcpChannel* channel = handler.WaitForConnection();
  ASSERT_NE(channel, nullptr);

  // 64 MiB to a peer that never reads cannot all fit into the socket buffers.
  const std::string flood(64 * 1024 * 1024, 'f');
  std::size_t len = flood.size();
  // send reports APR_EAGAIN and sets len to the bytes it did send: some, but not the whole flood.
  EXPECT_EQ(send(channel->GetSocket(), flood.data(), len, 2, 1000), APR_EAGAIN);
  EXPECT_GT(len, 0u);
  EXPECT_LT(len, flood.size());
}

INSTANTIATE_TEST_SUITE_P(PollModes, ReactorTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // Names the runs Pollcb for parameter 1 and Pollset for parameter 0.
                           return info.param == 1 ? std::string("Pollcb") : std::string("Pollset");
                         });

TEST(Connector, ReportsARefusedConnectAndHandsOutTheSocket) {
  channel_test::StartApr();
  apr_pool_t* pool = nullptr;
  ASSERT_EQ(apr_pool_create(&pool, nullptr), APR_SUCCESS);
  apr_socket_t* listener = nullptr;
  // Binds an ephemeral port only to learn a port number that nothing will listen on.
  ASSERT_EQ(TCPAcceptor_create(pool, kLoopback, 0, &listener), APR_SUCCESS);
  int port = 0;
  char ip[kPeerIpSize] = {};
  get_local_ip(listener, ip, sizeof ip, &port);
  apr_socket_close(listener);  // nothing listens on the port any more

  apr_socket_t* sock = nullptr;
  // Connecting to the closed port fails.
  EXPECT_NE(TCPConnector_create(pool, kLoopback, port, &sock), APR_SUCCESS);
  // Even after a failed connect the socket is handed out, so the caller has to close it.
  EXPECT_NE(sock, nullptr);
  apr_socket_close(sock);
  apr_pool_destroy(pool);
}

}  // namespace
