#pragma once

// Clients that take a flood of report lines from a simulated front of their own: the
// library, delivering each line to a callback, and plain readers that only count lines.
#include <cstddef>
#include <string>
#include <thread>

#include "KORVATraderApi.h"
#include "bench_clients.h"
#include "measure.h"
#include "sim/sim_front.h"

namespace korva_bench {

// The line of every flood: an error report of average length, delivered to OnRtnErrorMsg.
extern const std::string kReportLine;

// Counts "\r\n"-terminated lines in a stream fed in pieces.
class LineCounter {
 public:
  // The lines that this piece completes.
  std::size_t feed(const char* data, std::size_t size);

 private:
  bool lastWasCr_ = false;
};

// Reads a socket in chunks of the library's read size, counting lines. It waits either
// in the read itself or, as the library's receive thread does, in poll() before each read.
class SocketLineReader {
 public:
  enum class Wait { kInRead, kInPoll };
  SocketLineReader(int fd, Wait wait) : fd_(fd), wait_(wait) {}
  // Reads until `lines` more lines came; false when the stream failed or ended.
  bool readLines(std::size_t lines);

 private:
  static constexpr std::size_t kReadBytes = 2029;  // what the library reads at a time

  bool readOnce();

  int fd_;
  Wait wait_;
  LineCounter counter_;
  std::size_t counted_ = 0;
  std::size_t target_ = 0;
  char buffer_[kReadBytes];
};

// The application's callback object: counts report lines, and counts `done` down after
// every `linesPerRound` of them.
class RoundCounter : public KORVASTRADOAPI::KORVATraderSpi {
 public:
  RoundCounter(Countdown& done, std::size_t linesPerRound) : done_(done), linesPerRound_(linesPerRound) {}
  void OnRtnErrorMsg(KORVASTRADOAPI::KORVAErrorRtnField*) override;

 private:
  Countdown& done_;
  const std::size_t linesPerRound_;
  std::size_t delivered_ = 0;  // only the callback thread touches it
};

// The library connected to a front of its own; a round of lines ends at the callback.
class LibraryFloodClient {
 public:
  LibraryFloodClient(Countdown& done, std::size_t linesPerRound);
  bool ready() const { return started_ && api_.connected(); }
  korva_sim::SimFront& front() { return front_; }

 private:
  korva_sim::SimFront front_;
  bool started_;  // the front runs before the client connects
  RoundCounter counter_;
  ConnectedApi api_;
};

// A plain reader on a thread of its own that sleeps in poll(), connected to a front of
// its own; counts `done` down after every `linesPerRound` lines.
class PollFloodClient {
 public:
  PollFloodClient(Countdown& done, std::size_t linesPerRound);
  ~PollFloodClient();
  PollFloodClient(const PollFloodClient&) = delete;
  PollFloodClient& operator=(const PollFloodClient&) = delete;

  bool ready() const { return started_ && socket_.connected(); }
  korva_sim::SimFront& front() { return front_; }

 private:
  void read(Countdown& done, std::size_t linesPerRound);

  korva_sim::SimFront front_;
  bool started_;  // the front runs before the client connects
  PlainSocket socket_;
  std::thread reader_;
};

}  // namespace korva_bench
