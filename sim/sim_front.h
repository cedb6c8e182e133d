#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "sim/connection.h"
#include "sim/flood.h"
#include "sim/line_log.h"
#include "sim/line_splitter.h"

namespace korva_sim {

// The front's answer to a check-connect request, field by field.
struct CheckConnectAnswer {
  std::string module = "FRONT_TRADE";
  std::string key = "1234567890abcdef";
  int queryCount = 0;
  int orderCount = 0;
  long queryWindowUs = 0;
  long orderWindowUs = 0;
  int minApiVersion = 1;
  std::string frontVersion = "1";
  std::string minQryGapMs = "985";

  // "1002|<module>|<key>|<queryCount>|<orderCount>|<queryWindowUs>|<orderWindowUs>|
  //  <minApiVersion>|<frontVersion>|<minQryGapMs>", without "\r\n".
  std::string line() const;
};

// A scripted front server on 127.0.0.1 for tests, the demo and benchmarks. It speaks the
// wire protocol only: it captures every line a client sends, answers check-connect (and,
// when asked, heartbeats) by itself, runs handlers registered per line prefix, and sends
// whatever the test scripts. One client connection is served at a time; a new one
// replaces it.
//
// Handlers and auto-answers run on the front's I/O thread. A received line is stored in
// the capture only after its answers were sent, so once waitForLine() returns a line,
// what the front sends next reaches the client after those answers.
class SimFront {
 public:
  using LineHandler = std::function<void(const std::string& line, SimFront& front)>;
  using LinePredicate = LineLog::Predicate;

  static constexpr std::size_t kDefaultCaptureLimit = 100000;
  static constexpr const char* kHeartbeat = "1000";
  static constexpr const char* kCheckConnectPrefix = "1002|";

  explicit SimFront(std::size_t captureLimit = kDefaultCaptureLimit);
  ~SimFront();
  SimFront(const SimFront&) = delete;
  SimFront& operator=(const SimFront&) = delete;

  // Listens on 127.0.0.1:`port`, an ephemeral port when 0. Restarting on the port of an
  // earlier run works while clients of that run linger. False when the port is taken or
  // the front is already running, with errno telling why (EALREADY for the latter).
  bool start(std::uint16_t port = 0);
  // Ends the connection, the flood and every thread of the front. Captured lines, the
  // connection count and the answer settings stay for the next start(). The port stays
  // held, refusing connections, until the next start() or the front's end.
  void stop();
  bool running() const;
  // The port of the current or last run.
  std::uint16_t port() const;
  // "tcp://127.0.0.1:<port>", the form the library's front list takes.
  std::string frontAddress() const;

  // Connections accepted since construction, counting replaced and closed ones.
  std::uint64_t connectionCount() const;
  bool connected() const;
  // True once a client is connected and at least `minCount` connections were accepted.
  bool waitForConnection(std::chrono::milliseconds timeout, std::uint64_t minCount = 1);
  // True once no client is connected.
  bool waitForDisconnect(std::chrono::milliseconds timeout);
  // Closes the current connection (the client sees end of stream), e.g. after a half line.
  void closeConnection();

  std::vector<CapturedLine> capturedLines() const;
  std::vector<std::string> lines() const;
  // Lines captured so far; pass it as `fromSequence` to wait only for later lines.
  std::uint64_t lineCount() const;
  std::optional<CapturedLine> waitForLine(const std::string& prefix, std::chrono::milliseconds timeout,
                                          std::uint64_t fromSequence = 0) const;
  std::optional<CapturedLine> waitForLine(const LinePredicate& matches, std::chrono::milliseconds timeout,
                                          std::uint64_t fromSequence = 0) const;

  // Sends one line, "\r\n" appended. False without a connection or when the send fails.
  bool send(const std::string& line);
  // Sends the segments as they are, pausing `gap` between two of them.
  bool sendRaw(const std::vector<std::string>& segments,
               std::chrono::microseconds gap = std::chrono::microseconds::zero());
  // Starts a flood on the current connection from a thread of its own; false without one.
  bool startFlood(FloodPlan plan);
  bool startFlood(const std::string& line, std::size_t count, double linesPerSecond = 0);
  bool waitFloodDone(std::chrono::milliseconds timeout) const;
  void stopFlood();
  std::size_t floodSent() const;

  // Check-connect requests get `answer` (the default answer until told otherwise).
  void setCheckConnectAnswer(const CheckConnectAnswer& answer);
  // Check-connect requests get this line as it is ("\r\n" appended).
  void setCheckConnectLine(const std::string& line);
  void disableCheckConnectAnswer();
  // Whether a heartbeat from the client is answered with one; off by default.
  void setAnswerHeartbeats(bool answer);
  // A silent front sends nothing by itself: no auto-answer, no handler. Lines are still
  // captured.
  void setSilent(bool silent);
  // Whether a client's end of stream leaves its connection open for the front's own lines
  // (a TCP half-close, until closeConnection()) rather than ending it; off by default.
  void setKeepHalfClosed(bool keep);
  // Runs `handler` for every received line that starts with `prefix`, after the
  // auto-answers, in registration order, on the I/O thread: it may send or close the
  // connection but must not stop the front.
  void onLine(const std::string& prefix, LineHandler handler);
  void clearLineHandlers();

 private:
  using Handlers = std::vector<std::pair<std::string, LineHandler>>;

  struct AnswerSettings {
    std::optional<std::string> checkConnectLine = CheckConnectAnswer().line();
    bool answerHeartbeats = false;
    bool silent = false;
    bool keepHalfClosed = false;
    std::shared_ptr<const Handlers> handlers = std::make_shared<const Handlers>();
  };

  bool openListener(std::uint16_t port);
  void serve();
  void acceptClient();
  // False once nothing more is to be read from `connection`.
  bool readFrom(const std::shared_ptr<Connection>& connection, LineSplitter& splitter, std::vector<char>& chunk);
  void handleLine(Connection& connection, std::string line, Clock::time_point at);
  void dropConnection(const std::shared_ptr<Connection>& connection);
  std::shared_ptr<Connection> activeConnection() const;
  AnswerSettings answerSettings() const;
  void wakeServer();
  void closeDescriptors();
  void holdPort();
  void releasePort();

  LineLog log_;
  Flood flood_;

  mutable std::mutex mutex_;
  std::condition_variable connectionChanged_;
  std::shared_ptr<Connection> active_;
  std::uint64_t connectionCount_ = 0;
  AnswerSettings settings_;
  std::uint16_t port_ = 0;

  int listenFd_ = -1;
  int wakeFd_ = -1;
  int heldPortFd_ = -1;  // bound to the stopped front's port, not listening
  std::atomic<bool> stopping_{false};
  std::thread server_;
};

}  // namespace korva_sim
