#pragma once

// A session port that passes every call on to a real session, except that it holds the
// first line of a kind (one that needs a login, or one with sealed fields) between its
// checks (the login check, the seal) and its send, until the test releases it: the test
// changes the connection meanwhile, as another thread's Init might. Later lines pass
// straight through.

#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstddef>
#include <mutex>
#include <ostream>
#include <string_view>

#include "port/session_port.h"

namespace korva_test {

class HeldSendPort final : public SessionPort {
 public:
  // The first line of this kind is held.
  enum class Kind { kNeedsLogin, kSealed };

  explicit HeldSendPort(SessionPort& session, Kind kind = Kind::kNeedsLogin) : session_(session), kind_(kind) {}
  HeldSendPort(const HeldSendPort&) = delete;
  HeldSendPort& operator=(const HeldSendPort&) = delete;

  // True once a request is held (its check passed, its send not begun).
  bool waitForHeld(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [this] { return stage_ == Stage::kHeld; });
  }

  // For a request that may come back without reaching its send: its thread says so once
  // the call has returned, and the test waits for whichever comes first.
  enum class Outcome { kHeld, kReturned, kNeither };
  friend void PrintTo(Outcome outcome, std::ostream* out) {
    *out << (outcome == Outcome::kHeld ? "held at its send" : outcome == Outcome::kReturned ? "returned" : "neither");
  }
  void noteReturned() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      returned_ = true;
    }
    changed_.notify_all();
  }
  // kHeld when the request was held before it returned; kNeither when neither came
  // within `timeout`.
  Outcome waitForHeldOrReturned(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, timeout, [this] { return stage_ == Stage::kHeld || returned_; });
    if (stage_ == Stage::kHeld) return Outcome::kHeld;
    return returned_ ? Outcome::kReturned : Outcome::kNeither;
  }

  // Lets the held request go on to its send; a request that comes later is not held.
  // Safe to call more than once, and with nothing held.
  void release() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stage_ = Stage::kReleased;
    }
    changed_.notify_all();
  }

  int send(const char* line, std::size_t length, const SendTerms& terms) override {
    if (isHeldKind(terms)) {
      std::unique_lock<std::mutex> lock(mutex_);
      if (stage_ == Stage::kWaiting) {
        stage_ = Stage::kHeld;
        changed_.notify_all();
        changed_.wait(lock, [this] { return stage_ == Stage::kReleased; });
      }
    }
    return session_.send(line, length, terms);
  }

  bool pushLocalLine(const char* line, std::size_t length) override { return session_.pushLocalLine(line, length); }
  bool takesLocalLines() const override { return session_.takesLocalLines(); }
  Connection loginConnection() const override { return session_.loginConnection(); }
  long sessionId() const override { return session_.sessionId(); }
  void countLogin(Connection from, long sessionId) override { session_.countLogin(from, sessionId); }
  void countDuplicateLogin(Connection from) override { session_.countDuplicateLogin(from); }
  void countLogout(Connection from) override { session_.countLogout(from); }
  void forgetSessionId() override { session_.forgetSessionId(); }
  bool admitOrder() override { return session_.admitOrder(); }
  bool admitQuery() override { return session_.admitQuery(); }
  int minQueryGapMs() const override { return session_.minQueryGapMs(); }
  int frontVersion() const override { return session_.frontVersion(); }
  Connection copySessionKey(CSessionKey::Buffer& key) const override { return session_.copySessionKey(key); }
  LocalAddresses localAddresses() const override { return session_.localAddresses(); }
  int resumeType() const override { return session_.resumeType(); }
  void storeTopic(const char* account, long topicId) override { session_.storeTopic(account, topicId); }
  void readTopic(const char* account, int& topicId) override { session_.readTopic(account, topicId); }
  unsigned logLevel() const override { return session_.logLevel(); }
  void logText(int level, std::string_view text) override { session_.logText(level, text); }
  void logFormatted(int level, const char* fmt, va_list args) override { session_.logFormatted(level, fmt, args); }

 private:
  enum class Stage { kWaiting, kHeld, kReleased };

  bool isHeldKind(const SendTerms& terms) const {
    return kind_ == Kind::kNeedsLogin ? terms.loggedInOn != kNoConnection : terms.secrecy == LineSecrecy::kSealed;
  }

  SessionPort& session_;
  const Kind kind_;
  std::mutex mutex_;
  std::condition_variable changed_;
  Stage stage_ = Stage::kWaiting;
  bool returned_ = false;
};

}  // namespace korva_test
