/*
 * AccountDesk answers the account-service lines of a simulated front: trading day, product
 * registration, notices, password reset, settlement bills and their confirmation, equity mode and
 * relayed terminal reports. attach registers one handler per line prefix on a SimFront, and each
 * handler holds a shared_ptr to State, so State lives as long as any attached front keeps its
 * handlers. State keeps the settings, a reference to the LoginDesk (which must outlive those
 * handlers), and the records that change, all guarded by one mutex. Each handler splits the
 * incoming line with fieldsOf, reads fields by enum index and sends reply lines built with Line.
 */
#include "sim/account_desk.h"

#include <map>
#include <mutex>
#include <sstream>
#include <utility>

#include "sim/front_errors.h"
#include "sim/wire_fields.h"

namespace korva_sim {

namespace {

constexpr char kTradingDayPrefix[] = "1003|";
constexpr char kProductPrefix[] = "1004|";
constexpr char kResetPasswordPrefix[] = "1050|";
constexpr char kNoticeQueryPrefix[] = "1058|";
// Unlike the other prefixes this one has no trailing separator; its handler reads no fields of the
// line.
constexpr char kEquityModePrefix[] = "1081";
constexpr char kBillConfirmPrefix[] = "1091|";
constexpr char kBillPrefix[] = "1092|";
constexpr char kBillConfirmQueryPrefix[] = "1093|";
constexpr char kRelayedReportPrefix[] = "4000|";
constexpr int kTradingDay = 1003;
constexpr int kProduct = 1004;
constexpr int kResetPassword = 1050;
constexpr int kNoticeQuery = 1058;
constexpr int kNoticeReport = 1060;
constexpr int kEquityMode = 1081;
constexpr int kBillConfirm = 1091;
constexpr int kBill = 1092;
constexpr int kBillConfirmQuery = 1093;
constexpr int kRelayedReport = 4000;
// Flag in the last field of a multi-line reply: only the final line carries kLastLine.
constexpr long kLastLine = 1;
constexpr long kMoreLines = 0;
constexpr int kExecuted = 0;
// Sent in both order-number fields of every error line.
constexpr long kNoOrder = -1;
constexpr short kPasswordNoticeType = 9;
constexpr char kNoticeReserved[] = "0";
constexpr char kWrongPasswordText[] = "old password is wrong";
constexpr char kPasswordChangedText[] = "Your password was changed\n\nCall your broker if you did not change it";

// Index 0 of a split line holds the command number, so each enum starts at 1 and its last
// enumerator is the field count fieldsOf requires; for example kResetFieldCount is 7.
enum TradingDayField : std::size_t { kDayRequestId = 1, kDayFieldCount };
enum ProductField : std::size_t { kProductId = 1, kVendorId, kProductFieldCount };
enum NoticeQueryField : std::size_t { kNoticeAccount = 1, kNoticeRequestId, kNoticeFieldCount };
enum ResetField : std::size_t {
  kResetRequestId = 1,
  kResetAccount,
  kResetOld,
  kResetNew,
  kResetCipher,
  kResetVersion,
  kResetFieldCount
};
enum BillField : std::size_t { kBillRequestId = 1, kBillAccount, kBillDate, kBillFieldCount };
enum ConfirmField : std::size_t {
  kConfirmRequestId = 1,
  kConfirmAccount,
  kConfirmDate,
  kConfirmFlag,
  kConfirmFieldCount
};
enum ConfirmQueryField : std::size_t { kQueryRequestId = 1, kQueryAccount, kConfirmQueryFieldCount };
enum RelayedField : std::size_t {
  kRelayRequestId = 1,
  kRelayAccount,
  kRelayAppId,
  kRelayIp,
  kRelayPort,
  kRelayLoginTime,
  kRelayRelayAppId,
  kRelayText,
  kRelayFieldCount
};

// The fields of a line that has at least `count` of them, or none.
std::vector<std::string> fieldsOf(const std::string& line, std::size_t count) {
  std::vector<std::string> fields = split(line);
  if (fields.size() < count) fields.assign(count, std::string());
  return fields;
}

}  // namespace

struct AccountDesk::State {
  State(LoginDesk& logins, Settings given) : logins(logins), settings(std::move(given)) {}

  void onTradingDay(const std::string& line, SimFront& front) const;
  void onProduct(const std::string& line, SimFront& front);
  void onNotices(const std::string& line, SimFront& front) const;
  void onResetPassword(const std::string& line, SimFront& front) const;
  void onBill(const std::string& line, SimFront& front) const;
  void onBillConfirm(const std::string& line, SimFront& front);
  void onBillConfirmQuery(const std::string& line, SimFront& front);
  void onEquityMode(SimFront& front) const;
  void onRelayedReport(const std::string& line, SimFront& front);
  std::string errorLine(int command, const std::string& requestId, const std::string& account, int code,
                        const std::string& text) const;

  LoginDesk& logins;
  Settings settings;
  // Guards productOnline, confirmedDates and relayed; it is mutable so it can be locked through a
  // const State.
  mutable std::mutex mutex;
  // Counts product lines over the desk's life across all attached fronts; the first reply carries
  // 1.
  long productOnline = 0;
  std::map<std::string, std::string> confirmedDates;  // account -> date of the confirmed bill
  std::vector<RelayedReportSeen> relayed;
};

// Error layout: command, request id, session id, account, code, two kNoOrder fields, text, an
// empty field, then "err".
std::string AccountDesk::State::errorLine(int command, const std::string& requestId, const std::string& account,
                                          int code, const std::string& text) const {
  return (Line(command) << requestId << settings.sessionId << account << code << kNoOrder << kNoOrder << text << ""
                        << "err")
      .text();
}

void AccountDesk::State::onTradingDay(const std::string& line, SimFront& front) const {
  const std::vector<std::string> f = fieldsOf(line, kDayFieldCount);
  front.send((Line(kTradingDay) << f[kDayRequestId] << settings.tradingDay).text());
}

void AccountDesk::State::onProduct(const std::string& line, SimFront& front) {
  const std::vector<std::string> f = fieldsOf(line, kProductFieldCount);
  long online = 0;
  {
    std::lock_guard<std::mutex> lock(mutex);
    // Incrementing and copying under the lock gives concurrent product lines distinct numbers; the
    // send happens after the lock is released.
    online = ++productOnline;
  }
  front.send((Line(kProduct) << f[kProductId] << f[kVendorId] << online << settings.broker << settings.frontId).text());
}

void AccountDesk::State::onNotices(const std::string& line, SimFront& front) const {
  const std::vector<std::string> f = fieldsOf(line, kNoticeFieldCount);
  // With no configured notices nothing is sent, not even a line carrying kLastLine.
  for (std::size_t i = 0; i < settings.notices.size(); ++i) {
    const DeskNotice& notice = settings.notices[i];
    // With three notices the flags are 0, 0, 1.
    const long flag = i + 1 == settings.notices.size() ? kLastLine : kMoreLines;
    front.send((Line(kNoticeQuery) << f[kNoticeAccount] << notice.sendTime << static_cast<int>(notice.type)
                                   << notice.text << kNoticeReserved << f[kNoticeRequestId] << flag)
                   .text());
  }
}

void AccountDesk::State::onResetPassword(const std::string& line, SimFront& front) const {
  const std::vector<std::string> f = fieldsOf(line, kResetFieldCount);
  // Both passwords are opened with the session key; if either fails to open or changePassword
  // refuses, the one wrong-password error is sent.
  const std::optional<std::string> oldPassword = LoginDesk::openField(f[kResetOld], settings.sessionKey);
  const std::optional<std::string> newPassword = LoginDesk::openField(f[kResetNew], settings.sessionKey);
  if (!oldPassword || !newPassword || !logins.changePassword(f[kResetAccount], *oldPassword, *newPassword)) {
    front.send(errorLine(kResetPassword, f[kResetRequestId], f[kResetAccount], front_errors::kWrongPassword,
                         kWrongPasswordText));
    return;
  }
  // Success sends two lines: the executed result, then a password notice dated with the configured
  // trading day.
  front.send((Line(kResetPassword) << f[kResetRequestId] << f[kResetAccount] << kExecuted).text());
  front.send((Line(kNoticeReport) << f[kResetAccount] << settings.tradingDay << static_cast<int>(kPasswordNoticeType)
                                  << kPasswordChangedText)
                 .text());
}

void AccountDesk::State::onBill(const std::string& line, SimFront& front) const {
  const std::vector<std::string> f = fieldsOf(line, kBillFieldCount);
  const std::string bill = billText(f[kBillAccount], f[kBillDate]);
  // The bill goes out in pieces of kBillPartChars characters; with 250 characters and pieces of
  // 100, starts 0, 100 and 200 get flags 0, 0, 1.
  for (std::size_t at = 0; at < bill.size(); at += kBillPartChars) {
    const long flag = at + kBillPartChars >= bill.size() ? kLastLine : kMoreLines;
    front.send((Line(kBill) << f[kBillRequestId] << f[kBillAccount] << bill.substr(at, kBillPartChars) << flag).text());
  }
}

void AccountDesk::State::onBillConfirm(const std::string& line, SimFront& front) {
  const std::vector<std::string> f = fieldsOf(line, kConfirmFieldCount);
  {
    std::lock_guard<std::mutex> lock(mutex);
    // A later confirmation for the same account replaces the stored date.
    confirmedDates[f[kConfirmAccount]] = f[kConfirmDate];
  }
  front.send((Line(kBillConfirm) << f[kConfirmRequestId] << f[kConfirmAccount] << kExecuted).text());
}

void AccountDesk::State::onBillConfirmQuery(const std::string& line, SimFront& front) {
  const std::vector<std::string> f = fieldsOf(line, kConfirmQueryFieldCount);
  std::string date;
  {
    std::lock_guard<std::mutex> lock(mutex);
    const auto confirmed = confirmedDates.find(f[kQueryAccount]);
    if (confirmed != confirmedDates.end()) date = confirmed->second;
  }
  // The confirm time is sent only with a stored date; an unconfirmed account gets two empty
  // fields.
  const std::string time = date.empty() ? std::string() : settings.confirmTime;
  front.send((Line(kBillConfirmQuery) << f[kQueryRequestId] << f[kQueryAccount] << date << time).text());
}

void AccountDesk::State::onEquityMode(SimFront& front) const {
  front.send((Line(kEquityMode) << settings.capitalControlMode << settings.priceNote).text());
}

void AccountDesk::State::onRelayedReport(const std::string& line, SimFront& front) {
  const std::vector<std::string> f = fieldsOf(line, kRelayFieldCount);
  RelayedReportSeen seen;
  // Request id and port are converted with toLong; the other fields are kept as text.
  seen.requestId = toLong(f[kRelayRequestId]);
  seen.account = f[kRelayAccount];
  seen.appId = f[kRelayAppId];
  seen.remoteIp = f[kRelayIp];
  seen.remotePort = toLong(f[kRelayPort]);
  seen.loginTime = f[kRelayLoginTime];
  seen.relayAppId = f[kRelayRelayAppId];
  seen.terminalText = f[kRelayText];
  {
    std::lock_guard<std::mutex> lock(mutex);
    // Each report is appended, so the list grows for the desk's lifetime.
    relayed.push_back(seen);
  }
  // The reply echoes request id, account, app id and relay app id.
  front.send((Line(kRelayedReport) << f[kRelayRequestId] << seen.account << seen.appId << seen.relayAppId).text());
}

// Delegates with default-constructed Settings.
AccountDesk::AccountDesk(LoginDesk& logins) : AccountDesk(logins, Settings()) {}

AccountDesk::AccountDesk(LoginDesk& logins, Settings settings)
    : state_(std::make_shared<State>(logins, std::move(settings))) {}

void AccountDesk::attach(SimFront& front) {
  // Each lambda captures its own copy of the shared_ptr, keeping State alive independently of this
  // AccountDesk.
  std::shared_ptr<State> s = state_;
  front.onLine(kTradingDayPrefix, [s](const std::string& line, SimFront& on) { s->onTradingDay(line, on); });
  front.onLine(kProductPrefix, [s](const std::string& line, SimFront& on) { s->onProduct(line, on); });
  front.onLine(kNoticeQueryPrefix, [s](const std::string& line, SimFront& on) { s->onNotices(line, on); });
  front.onLine(kResetPasswordPrefix, [s](const std::string& line, SimFront& on) { s->onResetPassword(line, on); });
  front.onLine(kBillPrefix, [s](const std::string& line, SimFront& on) { s->onBill(line, on); });
  front.onLine(kBillConfirmPrefix, [s](const std::string& line, SimFront& on) { s->onBillConfirm(line, on); });
  front.onLine(kBillConfirmQueryPrefix,
               [s](const std::string& line, SimFront& on) { s->onBillConfirmQuery(line, on); });
  // The line's contents are ignored; the reply comes wholly from settings.
  front.onLine(kEquityModePrefix, [s](const std::string&, SimFront& on) { s->onEquityMode(on); });
  front.onLine(kRelayedReportPrefix, [s](const std::string& line, SimFront& on) { s->onRelayedReport(line, on); });
}

// Returns a copy taken under the lock, so the caller can read it while handlers keep appending.
std::vector<RelayedReportSeen> AccountDesk::relayedReports() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->relayed;
}

// The rows are fixed, so only account and date vary the text; twelve rounds of the nine rows
// lengthen the text that onBill splits into pieces.
std::string AccountDesk::billText(const std::string& account, const std::string& date) {
  std::ostringstream bill;
  bill << "Settlement statement of account " << account << " for " << date << ". ";
  const char* rows[] = {
      "Balance b/f 1000000.00", "Deposit 0.00",           "Withdrawal 0.00",          "Realized P/L 1250.00",
      "Commission 12.50",       "Balance c/f 1001237.50", "Margin occupied 95472.00", "Available funds 905765.50",
      "Risk degree 9.54%"};
  for (int round = 0; round < 12; ++round) {
    for (const char* row : rows) bill << row << "; ";
  }
  return bill.str();
}

}  // namespace korva_sim
