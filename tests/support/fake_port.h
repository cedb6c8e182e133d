#pragma once

// A session port with no socket, thread or queue behind it: it records what requests and
// answer handlers send, queue, store and log, and answers with the state a test sets.

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "port/session_port.h"

namespace korva_test {

class FakePort : public SessionPort {
 public:
  int send(const char* line, std::size_t length, const SendTerms& terms) override {
    if (beforeSend) beforeSend(*this);
    if (terms.loggedInOn != kNoConnection && loginConnection() != terms.loggedInOn) return kLoginEnded;
    if (terms.secrecy == LineSecrecy::kSealed && (terms.sealedOn == kNoConnection || terms.sealedOn != keyConnection)) {
      return kNotSent;
    }
    sent.emplace_back(line, length);
    return 0;
  }
  bool pushLocalLine(const char* line, std::size_t length) override {
    queued.emplace_back(line, length);
    return true;
  }
  bool takesLocalLines() const override { return true; }
  Connection loginConnection() const override { return logins > 0 ? connection : kNoConnection; }
  long sessionId() const override { return session; }
  void countLogin(Connection, long id) override {
    ++logins;
    session = id;
  }
  void countDuplicateLogin(Connection) override { logins = logins == 0 ? 1 : logins; }
  void countLogout(Connection) override { logins = logins == 0 ? 0 : logins - 1; }
  void forgetSessionId() override { session = kNoSessionId; }
  bool admitOrder() override { return Admit(ordersLeft); }
  bool admitQuery() override { return Admit(queriesLeft); }
  int minQueryGapMs() const override { return queryGapMs; }
  int frontVersion() const override { return 1; }
  Connection copySessionKey(CSessionKey::Buffer& key) const override {
    std::fill(std::begin(key), std::end(key), '\0');
    return keyConnection;
  }
  LocalAddresses localAddresses() const override { return {}; }
  int resumeType() const override { return 0; }
  void storeTopic(const char* account, long topicId) override { topics[account] = topicId; }
  void readTopic(const char* account, int& topicId) override {
    const auto kept = topics.find(account);
    if (kept != topics.end()) topicId = static_cast<int>(kept->second);
  }
  unsigned logLevel() const override { return level; }
  void logText(int, std::string_view text) override { logged.emplace_back(text); }
  void logFormatted(int, const char* fmt, va_list args) override {
    char text[1024];
    std::vsnprintf(text, sizeof text, fmt, args);
    logged.emplace_back(text);
  }

  // How many more orders and queries the rate rules let through; kNoLimit for any number.
  static constexpr long kNoLimit = -1;

  unsigned logins = 1;
  // The connection the logins were counted on.
  Connection connection = 1;
  // The connection whose key (all zero) the session holds; kNoConnection: no key.
  Connection keyConnection = 1;
  // Runs as a line is sent, before what it relies on is looked at again: a test ends or
  // replaces the connection or the key here, as Init would between check and send.
  std::function<void(FakePort&)> beforeSend;
  long session = 77;
  long ordersLeft = kNoLimit;
  long queriesLeft = kNoLimit;
  // The front's minimum gap between two queries of a kind; 0 holds nothing back.
  int queryGapMs = 0;
  unsigned level = 0;
  std::vector<std::string> sent;
  std::vector<std::string> queued;
  std::vector<std::string> logged;
  std::map<std::string, long> topics;

 private:
  static bool Admit(long& left) {
    if (left == kNoLimit) return true;
    if (left == 0) return false;
    --left;
    return true;
  }
};

}  // namespace korva_test
