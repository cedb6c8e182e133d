/*
 * Serves the bank and market lines of the simulated front. BankDesk::attach registers one handler
 * per command prefix, each bound to a shared State so the handlers outlive the desk object. A
 * transfer line is split into fields and its two sealed passwords are opened with the session key.
 * The transfer is then recorded and checked against the settings, and the amount moves between the
 * bank balance and the futures funds under the state's mutex before the answer and result lines go
 * out. Each accepted transfer leaves a Record for the serial query, and the public getters read
 * the same fields under the same mutex. The market handlers are free functions with no state that
 * answer from constants.
 */
#include "sim/bank_desk.h"

#include <openssl/evp.h>

#include <mutex>
#include <utility>

#include "sim/front_errors.h"
#include "sim/wire_fields.h"

namespace korva_sim {

namespace {

// Command id plus separator; these are the keys the handlers are registered under in
// BankDesk::attach and MarketDesk::attach.
constexpr char kTransferPrefix[] = "1063|";
constexpr char kBankQueryPrefix[] = "1064|";
constexpr char kSerialQueryPrefix[] = "1065|";
constexpr char kStatusQueryPrefix[] = "1005|";
constexpr char kRateQueryPrefix[] = "1038|";
constexpr char kDepthQueryPrefix[] = "1019|";
constexpr int kTransferAnswer = 1063;
constexpr int kBankAnswer = 1064;
constexpr int kSerialAnswer = 1065;
constexpr int kTransferResult = 1066;
constexpr int kStatusAnswer = 1005;
constexpr int kStatusReport = 1006;
constexpr int kRateAnswer = 1038;
constexpr int kDepthAnswer = 1019;
// A type of 1 moves money from the bank to the futures funds; onTransfer treats any other type as
// the opposite direction.
constexpr int kBankToFuture = 1;
constexpr int kProcessed = 0;
// Last field of a multi-line answer: 1 on the final line, 0 on each line before it.
constexpr long kLastLine = 1;
constexpr long kMoreLines = 0;
constexpr char kWrongPasswordText[] = "password is wrong";
constexpr char kShortOfMoneyText[] = "insufficient funds";
// AES-128 key size in bytes; a session key shorter than this makes openSealed return an empty
// string.
constexpr std::size_t kKeyLength = 16;

// Indices into a split transfer line, where index 0 is the command id; kTransferFieldCount comes
// out as 10, the fewest fields onTransfer accepts.
enum TransferField : std::size_t {
  kRequestId = 1,
  kAccount,
  kPassword,
  kBankId,
  kBankAccount,
  kBankPassword,
  kCurrency,
  kType,
  kAmount,
  kTransferFieldCount
};
// A query line needs the command, the request id and the account, so the handlers require size() >
// kQueryAccount.
enum QueryField : std::size_t { kQueryRequestId = 1, kQueryAccount };

// Opens a field sealed with AES-128-ECB under the session key, then Base64.
std::string openSealed(const std::string& sealed, const std::string& key) {
  if (sealed.empty() || key.size() < kKeyLength) return std::string();
  std::vector<unsigned char> cipher(sealed.size());
  // EVP_DecodeBlock counts whole 3-byte groups, including the bytes that '=' padding stands for,
  // so the trailing '=' count is taken off. Example: 24 Base64 characters ending in "==" decode to
  // 18, less 2 gives 16, one AES block.
  const int decoded = EVP_DecodeBlock(cipher.data(), reinterpret_cast<const unsigned char*>(sealed.data()),
                                      static_cast<int>(sealed.size()));
  const int pads = static_cast<int>(sealed.size() - sealed.find_last_not_of('=') - 1);
  const int length = decoded - pads;
  if (decoded < 0 || length <= 0) return std::string();
  // One zeroed block beyond the cipher length keeps a zero byte after the opened text, so the
  // string built from plain.data() stops at the first zero byte.
  std::vector<unsigned char> plain(static_cast<std::size_t>(length) + kKeyLength, 0);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int out = 0;
  EVP_DecryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key.data()), nullptr);
  // Padding is off, so the blocks come out exactly as decrypted; zero bytes at the end are cut off
  // by the string constructor below.
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  EVP_DecryptUpdate(ctx, plain.data(), &out, cipher.data(), length);
  EVP_CIPHER_CTX_free(ctx);
  return std::string(reinterpret_cast<const char*>(plain.data()));
}

// One accepted transfer, with its application number, bank serial and the futures funds right
// after the move, as the serial query reports them.
struct Record {
  TransferSeen transfer;
  int applyNumber;
  int bankSerial;
  double fundsAfter;
};

}  // namespace

struct BankDesk::State {
  explicit State(Settings s) : settings(std::move(s)), bank(settings.bankBalance), funds(settings.futuresFunds) {}

  void onTransfer(const std::string& text, SimFront& front) {
    const std::vector<std::string> f = split(text);
    // Lines with fewer than ten fields are dropped without an answer.
    if (f.size() < kTransferFieldCount) return;
    // The passwords are opened before the lock is taken. The amount goes through strtod, so text
    // that is not a number gives 0 and is refused below as short of money.
    TransferSeen t{toLong(f[kRequestId]),
                   f[kAccount],
                   openSealed(f[kPassword], settings.sessionKey),
                   f[kBankId],
                   f[kBankAccount],
                   openSealed(f[kBankPassword], settings.sessionKey),
                   f[kCurrency],
                   static_cast<int>(toLong(f[kType])),
                   std::strtod(f[kAmount].c_str(), nullptr)};
    std::unique_lock<std::mutex> lock(mutex);
    // Each parsed transfer is kept, refused ones too, so transfers() also lists failed attempts.
    seen.push_back(t);
    const bool in = t.type == kBankToFuture;
    if (t.password != settings.fundPassword || t.bankPassword != settings.bankPassword) {
      // The lock is released before any send, so no send happens while the mutex is held.
      lock.unlock();
      refuse(front, t, front_errors::kWrongBankPassword, kWrongPasswordText);
      return;
    }
    // The references pick the direction. Example: with funds 50000, a transfer of any type other
    // than 1 for 60000 exceeds `from` and is refused, while 20000 leaves funds at 30000 and the
    // bank at 1020000.
    double& from = in ? bank : funds;
    double& to = in ? funds : bank;
    if (t.amount <= 0 || t.amount > from) {
      lock.unlock();
      refuse(front, t, front_errors::kShortOfMoney, kShortOfMoneyText);
      return;
    }
    from -= t.amount;
    to += t.amount;
    // Numbers are drawn only after both checks pass, so refused transfers use none. fundsAfter is
    // the futures funds after the move, in either direction.
    const Record record{t, nextApply++, nextSerial++, funds};
    records.push_back(record);
    lock.unlock();
    // Two lines go out per accepted transfer: the answer first, then the bank's result report.
    front.send((Line(kTransferAnswer) << t.requestId << t.account << t.bankAccount << record.applyNumber << t.amount
                                      << t.type << t.bankId)
                   .text());
    front.send((Line(kTransferResult) << t.account << t.bankAccount << t.amount << t.type << record.bankSerial
                                      << record.applyNumber << settings.sessionId << t.bankId)
                   .text());
  }

  // The error answer has its own field order: the session id and type come before the code and
  // text, and a literal "err" ends the line.
  void refuse(SimFront& front, const TransferSeen& t, int code, const char* text) const {
    front.send(
        (Line(kTransferAnswer) << t.requestId << settings.sessionId << t.account << t.type << code << text << "err")
            .text());
  }

  void onBankQuery(const std::string& text, SimFront& front) {
    const std::vector<std::string> f = split(text);
    if (f.size() <= kQueryAccount) return;
    // Answers with the configured bank binding whatever account is asked, echoing only the asked
    // account, in a single line flagged last.
    front.send((Line(kBankAnswer) << toLong(f[kQueryRequestId]) << f[kQueryAccount] << settings.bankId
                                  << settings.bankAccount << settings.currency << settings.registDate << ""
                                  << kLastLine)
                   .text());
  }

  void onSerialQuery(const std::string& text, SimFront& front) {
    const std::vector<std::string> f = split(text);
    if (f.size() <= kQueryAccount) return;
    // The records are copied under the lock and sent from the copy, so the mutex is not held while
    // sending.
    std::vector<Record> kept;
    {
      std::lock_guard<std::mutex> lock(mutex);
      kept = records;
    }
    const long requestId = toLong(f[kQueryRequestId]);
    // With no records, one placeholder line still goes out, with zeros in the record fields and
    // the current funds, flagged last, so the query gets a closing line.
    if (kept.empty()) {
      front.send((Line(kSerialAnswer) << requestId << f[kQueryAccount] << settings.bankId << settings.bankAccount
                                      << settings.currency << 0 << kProcessed << 0 << 0.0 << funds << 0 << ""
                                      << ""
                                      << "" << kLastLine)
                     .text());
      return;
    }
    // Example: three records go out flagged 0, 0 and 1.
    for (std::size_t i = 0; i < kept.size(); ++i) {
      const Record& r = kept[i];
      front.send((Line(kSerialAnswer) << requestId << r.transfer.account << r.transfer.bankId << r.transfer.bankAccount
                                      << r.transfer.currency << r.applyNumber << kProcessed << r.transfer.type
                                      << r.transfer.amount << r.fundsAfter << r.bankSerial << settings.time
                                      << settings.time << "" << (i + 1 == kept.size() ? kLastLine : kMoreLines))
                     .text());
    }
  }

  // Declared first, settings is built before bank, funds, nextApply and nextSerial, which all read
  // it in their initializers.
  const Settings settings;
  mutable std::mutex mutex;
  double bank;
  double funds;
  int nextApply = settings.firstApplyNumber;
  int nextSerial = settings.firstBankSerial;
  std::vector<TransferSeen> seen;
  std::vector<Record> records;
};

BankDesk::BankDesk() : BankDesk(Settings()) {}

BankDesk::BankDesk(Settings settings) : state_(std::make_shared<State>(std::move(settings))) {}

void BankDesk::attach(SimFront& front) {
  using Handler = void (State::*)(const std::string&, SimFront&);
  const std::pair<const char*, Handler> handlers[] = {
      {kTransferPrefix, &State::onTransfer},
      {kBankQueryPrefix, &State::onBankQuery},
      {kSerialQueryPrefix, &State::onSerialQuery},
  };
  // Each lambda holds its own copy of the shared_ptr, so the state lives as long as the front
  // keeps a handler, even after the BankDesk itself is gone.
  std::shared_ptr<State> state = state_;
  for (const auto& [prefix, handler] : handlers) {
    front.onLine(prefix,
                 [state, handler = handler](const std::string& line, SimFront& on) { ((*state).*handler)(line, on); });
  }
}

// Each getter copies under the mutex, so it never sees a transfer half applied.
std::vector<TransferSeen> BankDesk::transfers() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->seen;
}

double BankDesk::bankBalance() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->bank;
}

double BankDesk::futuresFunds() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->funds;
}

namespace {

struct RateRow {
  const char* from;
  const char* to;
  double rate;
};
constexpr RateRow kRates[] = {{"USD", "CNY", 7.1234}, {"HKD", "CNY", 0.9105}, {"EUR", "CNY", 7.7321}};

void onStatusQuery(const std::string& text, SimFront& front) {
  const std::vector<std::string> f = split(text);
  // Needs the command, request id and exchange. It answers with the open status and then at once
  // reports continuous trading for the same exchange.
  if (f.size() < 3) return;
  front.send((Line(kStatusAnswer) << toLong(f[1]) << MarketDesk::kOpenStatus << f[2]).text());
  front.send((Line(kStatusReport) << f[2] << MarketDesk::kContinuousStatus << ""
                                  << "09:30:00" << 1)
                 .text());
}

// One line per known rate of the asked pair, or every rate when the pair is empty.
void onRateQuery(const std::string& text, SimFront& front) {
  const std::vector<std::string> f = split(text);
  // Fields are the from currency, the to currency and the request id, and an empty currency
  // matches any. Example: "1038|USD||7" sends only the USD row, flagged last, while "1038|||7"
  // sends all three rows flagged 0, 0 and 1.
  if (f.size() < 4) return;
  std::vector<RateRow> rows;
  for (const RateRow& r : kRates) {
    if ((f[1].empty() || f[1] == r.from) && (f[2].empty() || f[2] == r.to)) rows.push_back(r);
  }
  const long requestId = toLong(f[3]);
  if (rows.empty()) {
    // No row matches: a single line echoes the asked pair with a rate of 0, flagged last.
    front.send((Line(kRateAnswer) << requestId << f[1] << 1.0 << f[2] << 0.0 << kLastLine).text());
    return;
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    front.send((Line(kRateAnswer) << requestId << rows[i].from << 1.0 << rows[i].to << rows[i].rate
                                  << (i + 1 == rows.size() ? kLastLine : kMoreLines))
                   .text());
  }
}

void onDepthQuery(const std::string& text, SimFront& front) {
  const std::vector<std::string> f = split(text);
  if (f.size() < 4) return;
  // An empty instrument or exchange falls back to a fixed default, so the answer always names
  // both.
  const std::string instrument = f[1].empty() ? "cu2405" : f[1];
  const std::string exchange = f[2].empty() ? "SHFE" : f[2];
  const double last = 71230.0;
  Line line(kDepthAnswer);
  line << toLong(f[3]) << instrument << "20240102" << exchange << last << 71000.0 << 71050.0 << 182000L << 71100.0
       << 71400.0 << 70980.0 << 5321L << 1895000000.0 << 183210L << 0.0 << 0.0 << "10:15:03" << 500 << 71220.0 << 12
       << 71240.0 << 9 << 71190.5 << 74550.0 << 67450.0 << "10:15:03" << 0.0 << 0.0;
  // Levels 2 to 5 step 10 from last on each side: 71210 down to 71180 with 12 to 15 below, and
  // 71250 up to 71280 with 22 to 25 above.
  for (int level = 2; level <= 5; ++level) line << last - 10.0 * level << 10 + level;
  for (int level = 2; level <= 5; ++level) line << last + 10.0 * level << 20 + level;
  front.send((line << kLastLine).text());
}

}  // namespace

void MarketDesk::attach(SimFront& front) {
  // Plain functions are enough here since the market answers keep no state.
  front.onLine(kStatusQueryPrefix, onStatusQuery);
  front.onLine(kRateQueryPrefix, onRateQuery);
  front.onLine(kDepthQueryPrefix, onDepthQuery);
}

}  // namespace korva_sim
