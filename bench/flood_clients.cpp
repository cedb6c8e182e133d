/*
 * Counts CRLF-terminated flood lines either in the library's OnRtnErrorMsg callback or by reading
 * a socket directly. Each completed round of lines counts a shared Countdown down once. The socket
 * path runs a poll-then-read loop on its own thread until the front stops and the stream ends.
 */
#include "flood_clients.h"

#include <poll.h>
#include <unistd.h>

#include <functional>

namespace korva_bench {

namespace {

constexpr int kNoTimeLimit = -1;

}  // namespace

const std::string kReportLine =
    "1028|123456789|7|000000000001|-11|5|-00000001|Query frequency is too fast, this query operation is "
    "failed|cu2401|err";

// A line counts only when '\n' directly follows '\r', and lastWasCr_ carries that across pieces:
// feeding "a\r" then "\nb" returns 0, then 1.
std::size_t LineCounter::feed(const char* data, std::size_t size) {
  std::size_t lines = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n' && lastWasCr_) ++lines;
    lastWasCr_ = data[i] == '\r';
  }
  return lines;
}

bool SocketLineReader::readLines(std::size_t lines) {
  // The target accumulates, so lines read past one round count toward the next: with 20000 per
  // round, a first call ending at 20003 leaves only 19997 for the second.
  target_ += lines;
  while (counted_ < target_) {
    if (!readOnce()) return false;
  }
  return true;
}

bool SocketLineReader::readOnce() {
  if (wait_ == Wait::kInPoll) {
    // Without a time limit: the end of the stream wakes it too.
    pollfd entry{fd_, POLLIN, 0};
    if (poll(&entry, 1, kNoTimeLimit) != 1) return false;
  }
  const ssize_t got = ::read(fd_, buffer_, sizeof buffer_);
  if (got <= 0) return false;
  counted_ += counter_.feed(buffer_, static_cast<std::size_t>(got));
  return true;
}

void RoundCounter::OnRtnErrorMsg(KORVASTRADOAPI::KORVAErrorRtnField*) {
  if (++delivered_ % linesPerRound_ == 0) done_.countDown();
}

LibraryFloodClient::LibraryFloodClient(Countdown& done, std::size_t linesPerRound)
    : started_(front_.start()), counter_(done, linesPerRound), api_(front_, counter_) {}

PollFloodClient::PollFloodClient(Countdown& done, std::size_t linesPerRound)
    : started_(front_.start()), socket_(front_) {
  if (ready()) reader_ = std::thread(&PollFloodClient::read, this, std::ref(done), linesPerRound);
}

// Ending the front ends the stream, and with it the reader.
PollFloodClient::~PollFloodClient() {
  front_.stop();
  if (reader_.joinable()) reader_.join();
}

void PollFloodClient::read(Countdown& done, std::size_t linesPerRound) {
  SocketLineReader reader(socket_.fd(), SocketLineReader::Wait::kInPoll);
  while (reader.readLines(linesPerRound)) done.countDown();
}

}  // namespace korva_bench
