#include "sim/sim_front.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace korva_sim {

namespace {

// The listen backlog and the read buffer size; one recv reads at most 64 KiB, which the splitter
// may spread over several lines.
constexpr int kListenBacklog = 16;
constexpr std::size_t kReadChunkBytes = 64 * 1024;
const char kLoopback[] = "127.0.0.1";
const char kLineEnd[] = "\r\n";
const char kCheckConnectCommand[] = "1002";
const char kFieldSeparator = '|';

// Fixed slot order of the pollfd array that serve builds on each pass.
enum PollSlot { kWakeSlot, kListenSlot, kClientSlot, kPollSlots };

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

void setFlag(int fd, int level, int option) {
  // Failures of setsockopt are ignored.
  const int on = 1;
  ::setsockopt(fd, level, option, &on, sizeof(on));
}

// A TCP socket bound to 127.0.0.1:`port` (an ephemeral port when 0), or -1 with errno set.
// A restart must bind again while connections of the last run sit in TIME_WAIT.
int bindLoopback(std::uint16_t port) {
  // The socket is non-blocking so the listener never stalls the poll loop, and close-on-exec so
  // child processes do not inherit it.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  setFlag(fd, SOL_SOCKET, SO_REUSEADDR);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  ::inet_pton(AF_INET, kLoopback, &address.sin_addr);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) return fd;
  // errno is saved before close, so the caller sees why bind failed and not what close did.
  const int reason = errno;
  ::close(fd);
  errno = reason;
  return -1;
}

}  // namespace

std::string CheckConnectAnswer::line() const {
  // Nine fields follow the command, each preceded by '|'. For example, module "m" and key "k"
  // start the line as "1002|m|k|".
  const std::string fields[] = {module,
                                key,
                                std::to_string(queryCount),
                                std::to_string(orderCount),
                                std::to_string(queryWindowUs),
                                std::to_string(orderWindowUs),
                                std::to_string(minApiVersion),
                                frontVersion,
                                minQryGapMs};
  std::string text = kCheckConnectCommand;
  for (const std::string& field : fields) text.append(1, kFieldSeparator).append(field);
  return text;
}

SimFront::SimFront(std::size_t captureLimit) : log_(captureLimit) {}

SimFront::~SimFront() {
  // stop comes first and leaves the port held; releasePort then frees it, so a destroyed front
  // keeps no descriptor.
  stop();
  releasePort();
}

bool SimFront::start(std::uint16_t port) {
  if (server_.joinable()) {
    errno = EALREADY;
    return false;
  }
  // The port held from the last stop must be freed first, or binding the same port again would
  // fail.
  releasePort();
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wakeFd_ < 0 || !openListener(port)) {
    const int reason = errno;  // closing the descriptors must not hide why
    closeDescriptors();
    errno = reason;
    return false;
  }
  // stopping_ is reset before the thread starts, so a front that was stopped before can serve
  // again.
  stopping_ = false;
  server_ = std::thread(&SimFront::serve, this);
  return true;
}

bool SimFront::openListener(std::uint16_t port) {
  listenFd_ = bindLoopback(port);
  if (listenFd_ < 0 || ::listen(listenFd_, kListenBacklog) != 0) return false;
  sockaddr_in address{};
  socklen_t length = sizeof(address);
  // With port 0, the kernel's choice is read back here so that port() and frontAddress() report
  // the real port.
  if (::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  port_ = ntohs(address.sin_port);
  return true;
}

void SimFront::stop() {
  // Stopping a front that is not running does nothing, so the destructor can call stop
  // unconditionally.
  if (!server_.joinable()) return;
  // The flood is stopped first because it writes to the connection that is about to be closed. The
  // server is woken and joined before the descriptors close, so it never polls a closed
  // descriptor.
  flood_.stop();
  stopping_ = true;
  wakeServer();
  server_.join();
  closeConnection();
  closeDescriptors();
  // port_ keeps its value after the descriptors close, so the held socket binds the same port.
  holdPort();
}

// Bound but not listening: connections are refused, and no ephemeral bind of another
// process gets the port. Without it, a test's client still dialing a stopped front could
// reach a front that another test had just started on the freed port.
void SimFront::holdPort() { heldPortFd_ = bindLoopback(port()); }

void SimFront::releasePort() {
  if (heldPortFd_ >= 0) ::close(heldPortFd_);
  heldPortFd_ = -1;
}

void SimFront::closeDescriptors() {
  if (listenFd_ >= 0) ::close(listenFd_);
  if (wakeFd_ >= 0) ::close(wakeFd_);
  listenFd_ = -1;
  wakeFd_ = -1;
}

// Running means the server thread exists; stop joins the thread, after which joinable() is false.
bool SimFront::running() const { return server_.joinable(); }

std::uint16_t SimFront::port() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return port_;
}

std::string SimFront::frontAddress() const { return std::string("tcp://") + kLoopback + ":" + std::to_string(port()); }

void SimFront::wakeServer() {
  const std::uint64_t one = 1;
  if (::write(wakeFd_, &one, sizeof(one)) < 0) {
    // The counter is saturated, so the server is already due to wake.
  }
}

// The I/O thread: accepts clients, reads the current one and answers its lines.
void SimFront::serve() {
  // These live on the server thread only and are reused across passes; `reading` is the connection
  // being read and may lag behind active_ until the next pass.
  LineSplitter splitter;
  std::vector<char> chunk(kReadChunkBytes);
  std::shared_ptr<Connection> reading;
  bool readEnded = false;
  while (!stopping_) {
    const std::shared_ptr<Connection> active = activeConnection();
    if (active != reading) {
      // A new client starts with an empty splitter, so a partial line from the previous client is
      // never joined to the new one's bytes.
      splitter.reset();
      reading = active;
      readEnded = false;
    }
    pollfd slots[kPollSlots] = {
        {wakeFd_, POLLIN, 0}, {listenFd_, POLLIN, 0}, {reading && !readEnded ? reading->fd() : -1, POLLIN, 0}};
    // No timeout: only the eventfd, a new client or client data wake the loop. A failed poll, such
    // as one interrupted by a signal, just checks stopping_ again.
    if (::poll(slots, kPollSlots, -1) < 0) continue;
    if (slots[kWakeSlot].revents != 0) {
      std::uint64_t drained = 0;
      // Reading the eventfd resets its counter, so the next poll waits again instead of returning
      // at once.
      if (::read(wakeFd_, &drained, sizeof(drained)) < 0) continue;
    }
    if (slots[kListenSlot].revents != 0) acceptClient();
    if (reading && slots[kClientSlot].revents != 0) readEnded = !readFrom(reading, splitter, chunk);
  }
}

void SimFront::acceptClient() {
  // A failed accept is ignored, and the listener is polled again on the next pass.
  const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return;
  // Scripted lines go out at once rather than waiting to be coalesced.
  setFlag(fd, IPPROTO_TCP, TCP_NODELAY);
  std::shared_ptr<Connection> replaced;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The previous client is shut down only after the lock is released; connection ids count up
    // from 1, one per accepted client.
    replaced = std::move(active_);
    active_ = std::make_shared<Connection>(fd, ++connectionCount_);
    connectionChanged_.notify_all();
  }
  if (replaced) replaced->shutdownBoth();
}

bool SimFront::readFrom(const std::shared_ptr<Connection>& connection, LineSplitter& splitter,
                        std::vector<char>& chunk) {
  const ssize_t received = ::recv(connection->fd(), chunk.data(), chunk.size(), MSG_DONTWAIT);
  // No data yet, or an interrupted call, keeps the connection and its slot in poll.
  if (received < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
  // With keepHalfClosed, a peer's end of stream only stops reading, and the connection stays
  // active so tests can still send to it.
  if (received == 0 && answerSettings().keepHalfClosed) return false;
  if (received <= 0) {
    // Any other error or end of stream drops the connection, and false takes it out of the poll
    // set.
    dropConnection(connection);
    return false;
  }
  // The timestamp is taken once per recv, so every line from one chunk is logged with the same
  // time.
  const Clock::time_point at = Clock::now();
  splitter.feed(chunk.data(), static_cast<std::size_t>(received),
                [&](std::string line) { handleLine(*connection, std::move(line), at); });
  return true;
}

void SimFront::handleLine(Connection& connection, std::string line, Clock::time_point at) {
  // The settings are copied under the lock, and answers and handlers run without it. A handler can
  // then call send, which takes mutex_, and a deadlock is avoided.
  const AnswerSettings settings = answerSettings();
  // A silent front answers nothing, but it still logs the line.
  if (!settings.silent) {
    if (settings.checkConnectLine && startsWith(line, kCheckConnectPrefix)) {
      const std::string answer = *settings.checkConnectLine + kLineEnd;
      connection.sendAll(answer.data(), answer.size());
    }
    if (settings.answerHeartbeats && line == kHeartbeat) {
      const std::string answer = std::string(kHeartbeat) + kLineEnd;
      connection.sendAll(answer.data(), answer.size());
    }
    // Every handler whose prefix matches runs, in the order it was registered, so one line can
    // trigger several handlers.
    for (const auto& [prefix, handler] : *settings.handlers) {
      if (startsWith(line, prefix)) handler(line, *this);
    }
  }
  // The line is logged only after its answers are sent, so a test that sees the line can also
  // expect its answers.
  log_.add(connection.id(), at, std::move(line));
}

void SimFront::dropConnection(const std::shared_ptr<Connection>& connection) {
  connection->shutdownBoth();
  std::lock_guard<std::mutex> lock(mutex_);
  // Only the connection being dropped is cleared; if a newer client was accepted in the meantime,
  // that client stays active.
  if (active_ == connection) {
    active_.reset();
    connectionChanged_.notify_all();
  }
}

std::shared_ptr<Connection> SimFront::activeConnection() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return active_;
}

SimFront::AnswerSettings SimFront::answerSettings() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return settings_;
}

std::uint64_t SimFront::connectionCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return connectionCount_;
}

bool SimFront::connected() const { return activeConnection() != nullptr; }

bool SimFront::waitForConnection(std::chrono::milliseconds timeout, std::uint64_t minCount) {
  std::unique_lock<std::mutex> lock(mutex_);
  // minCount lets a test wait for a particular client: after a reconnect, minCount 2 ignores the
  // first connection.
  return connectionChanged_.wait_for(lock, timeout, [&] { return active_ && connectionCount_ >= minCount; });
}

bool SimFront::waitForDisconnect(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  return connectionChanged_.wait_for(lock, timeout, [&] { return !active_; });
}

void SimFront::closeConnection() {
  std::shared_ptr<Connection> closing;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing = std::move(active_);
    connectionChanged_.notify_all();
  }
  if (!closing) return;
  closing->shutdownBoth();
  // The server is woken so that its next pass sees no active connection and stops polling the
  // shut-down descriptor.
  if (server_.joinable()) wakeServer();
}

std::vector<CapturedLine> SimFront::capturedLines() const { return log_.snapshot(); }

std::vector<std::string> SimFront::lines() const {
  std::vector<std::string> texts;
  for (CapturedLine& line : log_.snapshot()) texts.push_back(std::move(line.text));
  return texts;
}

std::uint64_t SimFront::lineCount() const { return log_.total(); }

std::optional<CapturedLine> SimFront::waitForLine(const std::string& prefix, std::chrono::milliseconds timeout,
                                                  std::uint64_t fromSequence) const {
  return log_.waitFor([&](const std::string& line) { return startsWith(line, prefix); }, timeout, fromSequence);
}

std::optional<CapturedLine> SimFront::waitForLine(const LinePredicate& matches, std::chrono::milliseconds timeout,
                                                  std::uint64_t fromSequence) const {
  return log_.waitFor(matches, timeout, fromSequence);
}

bool SimFront::send(const std::string& line) {
  const std::shared_ptr<Connection> connection = activeConnection();
  if (!connection) return false;
  // Each line is framed with CRLF. Without a client the call returns false, and nothing is queued.
  const std::string framed = line + kLineEnd;
  return connection->sendAll(framed.data(), framed.size());
}

// Segments go out exactly as given, with no line end, and `gap` sleeps between writes, so a line
// can be split across TCP writes. Sending stops at the first failed write.
bool SimFront::sendRaw(const std::vector<std::string>& segments, std::chrono::microseconds gap) {
  const std::shared_ptr<Connection> connection = activeConnection();
  if (!connection) return false;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (i > 0 && gap > std::chrono::microseconds::zero()) std::this_thread::sleep_for(gap);
    if (!connection->sendAll(segments[i].data(), segments[i].size())) return false;
  }
  return true;
}

bool SimFront::startFlood(FloodPlan plan) {
  // A flood needs a client already connected; the flood keeps writing to that connection even if a
  // newer client is accepted later.
  std::shared_ptr<Connection> connection = activeConnection();
  if (!connection) return false;
  flood_.start(std::move(connection), std::move(plan));
  return true;
}

bool SimFront::startFlood(const std::string& line, std::size_t count, double linesPerSecond) {
  // Floods one line `count` times at `linesPerSecond`.
  return startFlood(FloodPlan{{line}, count, linesPerSecond});
}

bool SimFront::waitFloodDone(std::chrono::milliseconds timeout) const { return flood_.waitDone(timeout); }

void SimFront::stopFlood() { flood_.stop(); }

std::size_t SimFront::floodSent() const { return flood_.sent(); }

void SimFront::setCheckConnectAnswer(const CheckConnectAnswer& answer) { setCheckConnectLine(answer.line()); }

void SimFront::setCheckConnectLine(const std::string& line) {
  std::lock_guard<std::mutex> lock(mutex_);
  settings_.checkConnectLine = line;
}

void SimFront::disableCheckConnectAnswer() {
  std::lock_guard<std::mutex> lock(mutex_);
  settings_.checkConnectLine.reset();
}

void SimFront::setAnswerHeartbeats(bool answer) {
  std::lock_guard<std::mutex> lock(mutex_);
  settings_.answerHeartbeats = answer;
}

void SimFront::setSilent(bool silent) {
  std::lock_guard<std::mutex> lock(mutex_);
  settings_.silent = silent;
}

void SimFront::setKeepHalfClosed(bool keep) {
  std::lock_guard<std::mutex> lock(mutex_);
  settings_.keepHalfClosed = keep;
}

void SimFront::onLine(const std::string& prefix, LineHandler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Copy-on-write: the list is copied and extended, then swapped in, so handleLine's earlier
  // snapshot stays unchanged while it iterates.
  auto handlers = std::make_shared<Handlers>(*settings_.handlers);
  handlers->emplace_back(prefix, std::move(handler));
  settings_.handlers = std::move(handlers);
}

void SimFront::clearLineHandlers() {
  std::lock_guard<std::mutex> lock(mutex_);
  // An empty list replaces the old one; a line already being handled still uses the snapshot it
  // took.
  settings_.handlers = std::make_shared<const Handlers>();
}

}  // namespace korva_sim
