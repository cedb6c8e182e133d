/*
 * Builds the round-trip clients that the benchmarks compare. Each one owns a simulated front on
 * loopback whose order desk lets orders rest, so every order brings back two lines.
 * LibraryOrderClient sends through the library's API object and counts the two callbacks in
 * OrderAnswers; its thread either sleeps on a condition variable or spins and then yields.
 * PlainOrderClient writes the same order line to a blocking socket and reads until two line ends
 * have come. HandOffOrderClient adds a reader thread and a delivering thread, which pass counts
 * through two CountHandOff objects before the application wakes.
 */
#include "bench_clients.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "measure.h"
#include "requests/api_ex.h"
#include "session/session_handle.h"

namespace korva_bench {

namespace {

using KORVASTRADOAPI::KORVAInsertOrderField;

// The library asks for this receive buffer on its own sockets.
constexpr int kReceiveBufferBytes = 4 * 1024 * 1024;
// How long connectTo waits, after connect() returned, for the front to report that it holds the
// connection.
constexpr std::chrono::seconds kConnectWait{5};

constexpr char kAccount[] = "000000012345";
constexpr char kInstrument[] = "IF2412";
constexpr double kPrice = 3925.4;
constexpr int kLinesPerOrder = 2;  // the answer and the order report
// A spinning application looks this long before it lets other threads run between looks.
constexpr std::chrono::microseconds kAppSpin{200};

// Passes the int by address with its size, which is how setsockopt takes integer options.
void setIntOption(int fd, int level, int option, int value) { setsockopt(fd, level, option, &value, sizeof value); }

void setTimeout(int fd, int option, std::chrono::seconds timeout) {
  // Whole seconds only, with zero microseconds; a 5-second limit becomes {5, 0}.
  const timeval limit{static_cast<time_t>(timeout.count()), 0};
  setsockopt(fd, SOL_SOCKET, option, &limit, sizeof limit);
}

// Returns a connected descriptor that the caller owns, or -1; a socket that got no further than
// creation is closed here.
int connectTo(korva_sim::SimFront& front) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  // Without TCP_NODELAY, Nagle's algorithm could hold a short order line back and add delay to the
  // measured round trip.
  setIntOption(fd, IPPROTO_TCP, TCP_NODELAY, 1);
  setIntOption(fd, SOL_SOCKET, SO_RCVBUF, kReceiveBufferBytes);
  // A front that stops answering ends a benchmark with an error instead of hanging it.
  setTimeout(fd, SO_RCVTIMEO, kGiveUpAfter);
  setTimeout(fd, SO_SNDTIMEO, kGiveUpAfter);
  sockaddr_in peer{};
  peer.sin_family = AF_INET;
  peer.sin_port = htons(front.port());
  peer.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The front must also see the connection within kConnectWait, so the first timed write never
  // races the front's accept.
  if (connect(fd, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0 || !front.waitForConnection(kConnectWait)) {
    close(fd);
    return -1;
  }
  return fd;
}

// Loops because write may take fewer bytes than asked; a send timeout, an error or a zero-byte
// write returns false.
bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// A line split across two reads is counted once, in the read that holds its '\n'; "a\r\nb" then
// "\r\n" counts 1 and then 1.
int countLineEnds(const char* data, ssize_t size) {
  int lineEnds = 0;
  for (ssize_t i = 0; i < size; ++i) lineEnds += data[i] == '\n' ? 1 : 0;
  return lineEnds;
}

// Resting orders get only an answer and an order report, the two lines that kLinesPerOrder and the
// two callbacks expect.
korva_sim::OrderDesk::Settings restingOrders() {
  korva_sim::OrderDesk::Settings settings;
  settings.fillOnArrival = false;
  return settings;
}

KORVAInsertOrderField orderRecord(long localOrderId) {
  KORVAInsertOrderField order{};
  std::strcpy(order.accountID, kAccount);
  order.localOrderID = localOrderId;
  std::strcpy(order.instrumentID, kInstrument);
  order.insertPrice = kPrice;
  order.orderAmount = 1;
  order.buySellType = 1;
  order.openCloseType = 1;
  // The request id equals the local order id, the same pairing that formatOrderLine writes.
  order.lRequestID = localOrderId;
  return order;
}

// The line that the library sends for orderRecord(localOrderId); its length.
int formatOrderLine(char* out, std::size_t room, long localOrderId) {
  return std::snprintf(out, room, "1021|%s|%ld|%s|%.4f|1|1|1|0|1|0|0|0|%ld||0|0|0.0000\r\n", kAccount, localOrderId,
                       kInstrument, kPrice, localOrderId);
}

}  // namespace

ConnectedApi::ConnectedApi(korva_sim::SimFront& front, KORVASTRADOAPI::KORVATraderSpi& spi)
    : api_(KORVASTRADOAPI::KORVATraderApi::CreateKORVATraderApi(nullptr)) {
  std::string address = front.frontAddress();
  // Init takes a mutable char*, so the address is copied into a local string and that string's
  // buffer is passed.
  initResult_ = api_->Init(&address[0], &spi);
}

ConnectedApi::~ConnectedApi() { api_->Release(); }

// Casts to the concrete CKORVATraderApiEx and marks its session logged in, so ReqInsertOrder is
// admitted without a login exchange.
void ConnectedApi::skipLogin() { static_cast<CKORVATraderApiEx*>(api_)->m_sh->m_nLogined.store(1); }

PlainSocket::PlainSocket(korva_sim::SimFront& front) : fd_(connectTo(front)) {}

PlainSocket::~PlainSocket() {
  if (fd_ >= 0) close(fd_);
}

// The desk is attached before start, so the first order already meets it.
OrderFront::OrderFront(CheckConnect checkConnect) : desk_(restingOrders()) {
  desk_.attach(front_);
  if (checkConnect == CheckConnect::kIgnore) front_.disableCheckConnectAnswer();
  front_.start();
}

void OrderAnswers::OnRspInsertOrder(KORVASTRADOAPI::KORVAOrderRspDataRtnField*, KORVASTRADOAPI::KORVAErrorRtnField*) {
  arrived(answers_);
}

void OrderAnswers::OnRtnOrder(KORVASTRADOAPI::KORVAOrderRtnField*) { arrived(reports_); }

// A spinning application needs no notification; a sleeping one is woken.
void OrderAnswers::arrived(std::atomic<long>& count) {
  // In spin mode the waiter polls the atomics, so a release add, paired with the acquire loads in
  // bothCame, is all it needs.
  if (wait_ == AppWait::kSpinThenYield) {
    count.fetch_add(1, std::memory_order_release);
    return;
  }
  {
    // Adding under the mutex means a sleeper that checks the predicate under the same lock cannot
    // miss the add between its check and its sleep.
    std::lock_guard<std::mutex> lock(mutex_);
    count.fetch_add(1, std::memory_order_relaxed);
  }
  arrived_.notify_one();
}

bool OrderAnswers::bothCame(long orders) const {
  // The counts never reset, so `orders` is the running total; the third round trip waits for at
  // least 3 answers and 3 reports.
  return answers_.load(std::memory_order_acquire) >= orders && reports_.load(std::memory_order_acquire) >= orders;
}

bool OrderAnswers::waitForBoth(long orders) {
  return wait_ == AppWait::kSpinThenYield ? spinThenYieldUntilBoth(orders) : sleepUntilBoth(orders);
}

bool OrderAnswers::sleepUntilBoth(long orders) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The predicate form absorbs spurious wake-ups; the result is false only when kGiveUpAfter
  // passed with the predicate still false.
  return arrived_.wait_for(lock, kGiveUpAfter, [&] { return bothCame(orders); });
}

bool OrderAnswers::spinThenYieldUntilBoth(long orders) {
  const Clock::time_point start = Clock::now();
  while (!bothCame(orders)) {
    const Clock::duration waited = Clock::now() - start;
    if (waited >= kGiveUpAfter) return false;
    // Pure spinning for the first kAppSpin, then a yield on each look; the timeout is checked
    // before either.
    if (waited >= kAppSpin) std::this_thread::yield();
  }
  return true;
}

// Members are built in header order: front_ first, so it is listening, then answers_, the spi that
// api_ needs.
LibraryOrderClient::LibraryOrderClient(AppWait wait) : answers_(wait), api_(front_.sim(), answers_) {
  api_.skipLogin();
}

bool LibraryOrderClient::roundTrip() {
  KORVAInsertOrderField order = orderRecord(++sent_);
  // ++sent_ numbers orders 1, 2, 3 and so on; the wait runs only when ReqInsertOrder returned 0.
  return api_->ReqInsertOrder(&order) == 0 && answers_.waitForBoth(sent_);
}

PlainOrderClient::PlainOrderClient() : socket_(front_.sim()) {}

bool PlainOrderClient::roundTrip() {
  // buffer_ holds the outgoing line and is then reused for the reply reads.
  const int length = formatOrderLine(buffer_, sizeof buffer_, ++sent_);
  if (!writeAll(socket_.fd(), buffer_, static_cast<std::size_t>(length))) return false;
  int lineEnds = 0;
  // One read may hold part of a line or both lines, so line ends are summed until two have come.
  while (lineEnds < kLinesPerOrder) {
    const ssize_t got = read(socket_.fd(), buffer_, sizeof buffer_);
    if (got <= 0) return false;
    lineEnds += countLineEnds(buffer_, got);
  }
  return true;
}

void CountHandOff::add(long count) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    count_ += count;
  }
  raised_.notify_one();
}

bool CountHandOff::waitFor(long target) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Returns false after stop even when the count already reached `target`.
  return raised_.wait_for(lock, kGiveUpAfter, [&] { return stopped_ || count_ >= target; }) && !stopped_;
}

void CountHandOff::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
  }
  // notify_all, so every thread waiting here sees stop.
  raised_.notify_all();
}

HandOffOrderClient::HandOffOrderClient() : socket_(front_.sim()) {
  // Without a connection no threads start, and the destructor then finds nothing to join.
  if (!ready()) return;
  reader_ = std::thread(&HandOffOrderClient::read, this);
  deliverer_ = std::thread(&HandOffOrderClient::deliver, this);
}

// Ending the front ends the stream, and with it the reader.
HandOffOrderClient::~HandOffOrderClient() {
  // Order matters: the reader must leave before read_ is stopped, so that no add follows the
  // deliverer's exit.
  front_.sim().stop();
  if (reader_.joinable()) reader_.join();
  read_.stop();
  if (deliverer_.joinable()) deliverer_.join();
}

void HandOffOrderClient::read() {
  char buffer[4096];
  for (;;) {
    pollfd entry{socket_.fd(), POLLIN, 0};
    // An infinite poll timeout; the loop ends only on a poll error, end of stream or a failed
    // read.
    if (poll(&entry, 1, -1) != 1) return;
    const ssize_t got = ::read(socket_.fd(), buffer, sizeof buffer);
    if (got <= 0) return;
    const int lines = countLineEnds(buffer, got);
    if (lines > 0) read_.add(lines);
  }
}

// Hands on every line the reader counted, one wake-up of the application per line, as a
// callback per line does.
void HandOffOrderClient::deliver() {
  // Waiting for each line's count separately makes every line its own wake-up; the loop ends when
  // waitFor returns false.
  for (long taken = 1; read_.waitFor(taken); ++taken) delivered_.add(1);
}

bool HandOffOrderClient::roundTrip() {
  const int length = formatOrderLine(line_, sizeof line_, ++sent_);
  // Both lines of every order so far; the third order waits until 6 lines have been delivered.
  return writeAll(socket_.fd(), line_, static_cast<std::size_t>(length)) && delivered_.waitFor(sent_ * kLinesPerOrder);
}

}  // namespace korva_bench
