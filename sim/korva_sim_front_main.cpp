// korva-sim-front: the simulated front as a program of its own, on 127.0.0.1, so that an
// application can be tried without a real front. It runs until SIGINT or SIGTERM.
#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sim/account_desk.h"
#include "sim/bank_desk.h"
#include "sim/front_errors.h"
#include "sim/login_desk.h"
#include "sim/option_desk.h"
#include "sim/order_desk.h"
#include "sim/query_desk.h"
#include "sim/quote_desk.h"
#include "sim/sim_front.h"
#include "sim/trigger_desk.h"

namespace {

using namespace korva_sim;

constexpr long kRestingLots = 10;  // orders of fewer lots are filled on arrival
constexpr long kMaxPort = 65535;

// Shared by the running order desk and by the help text, so the printed threshold is the one in
// use.
OrderDesk::Settings orderSettings() {
  OrderDesk::Settings settings;
  settings.restFromAmount = kRestingLots;
  return settings;
}

// Every desk the program runs, one line each: a new desk is one more line here. The
// desks may go before the front; their handlers keep what they need. The order and login
// desks live as long as the front: the query and account desks use them.
void attachDesks(SimFront& front, OrderDesk& orders, LoginDesk& logins) {
  // The login and order desks are owned by main. Each desk below is a temporary that goes away
  // right after attach, leaving only its handlers on the front.
  logins.attach(front);
  orders.attach(front);
  // Built on the long-lived order desk, so its answers read what that desk booked.
  QueryDesk(orders).attach(front);
  QuoteDesk().attach(front);
  TriggerDesk().attach(front);
  OptionDesk().attach(front);
  BankDesk().attach(front);
  MarketDesk().attach(front);
  // Its handlers change passwords on logins, and main stops the front before logins is destroyed.
  AccountDesk(logins).attach(front);
}

// The numbers of its answers and reports that are this front's own, one kind a line
// ("kind: number meaning, number meaning"), so that an application can read them.
void printValues() {
  // The arguments follow the conversions in order. kNoSuchOrder fills three of them (the intro,
  // the order cancel and the quote cancel), and kWrongPassword fills both the login and the
  // password change error.
  std::printf(
      "\n"
      "Values (the library passes them through as numbers):\n"
      "  Buy/sell, open/close, speculator, insert type and order type come back as the order\n"
      "  or quote gave them (price-trigger reports and query answers carry 0 there): this\n"
      "  front gives them no meaning (positions are kept per instrument and per buy/sell\n"
      "  value as sent). The numbers of its own follow. Its error numbers are positive, so\n"
      "  that none reads as an error code of the library, except %d, which means what the\n"
      "  library's NO_ORDID_TO_CONT means: a cancel found no order.\n"
      "  order status: %d accepted, %d filled, %d cancelled\n"
      "  quote status: %d accepted, %d cancelled\n"
      "  conditional order status: %d waiting, %d triggered, %d cancelled\n"
      "  offset and abandonment report result: %ld done, %d nothing to cancel\n"
      "  combination status: %ld accepted\n"
      "  exchange status: %d open (the answer), %d continuous trading (the report after it)\n"
      "  order cancel error: %d no such order resting\n"
      "  quote cancel error: %d no such quote resting\n"
      "  conditional order cancel error: %d no such conditional order\n"
      "  login error: %d wrong password, %d fields that do not open\n"
      "  password change error: %d old password wrong\n"
      "  instrument query error: %d no such instrument\n"
      "  bank transfer error: %d wrong password, %d insufficient funds\n",
      front_errors::kNoSuchOrder, OrderDesk::kStatusAccepted, OrderDesk::kStatusFilled, OrderDesk::kStatusCancelled,
      QuoteDesk::kStatusAccepted, QuoteDesk::kStatusCancelled, TriggerDesk::kStatusWaiting,
      TriggerDesk::kStatusTriggered, TriggerDesk::kStatusCancelled, OptionDesk::kStatusOk,
      front_errors::kNothingToCancel, OptionDesk::kStatusAccepted, MarketDesk::kOpenStatus,
      MarketDesk::kContinuousStatus, front_errors::kNoSuchOrder, front_errors::kNoSuchOrder,
      front_errors::kNoSuchConditionalOrder, front_errors::kWrongPassword, front_errors::kUnreadableLogin,
      front_errors::kWrongPassword, front_errors::kNoSuchInstrument, front_errors::kWrongBankPassword,
      front_errors::kShortOfMoney);
}

void printHelp(const char* program) {
  // The help reads default-built settings, so every number it prints is the default the desks
  // actually run with.
  const OrderDesk::Settings orders = orderSettings();
  const QueryDesk::Settings queries;
  const LoginDesk::Settings login;
  std::printf(
      "usage: %s --port N\n"
      "\n"
      "A simulated front on 127.0.0.1:N (N 0: a free port) for trying an application without\n"
      "a real front. It prints \"listening on tcp://127.0.0.1:PORT\" once it is ready, serves\n"
      "one client connection at a time (a new one replaces it) and runs until SIGINT or\n"
      "SIGTERM. Give the library the address it prints.\n"
      "\n"
      "Accounts: any account id and password log in; the login answer gives session %ld,\n"
      "first local order number %ld and trading day %s. The terminal report of the login is\n"
      "opened with this project's test key.\n"
      "\n"
      "Instruments (exchange, id, product, multiplier, tick, last settlement, margin ratio,\n"
      "fee per lot, most lots):\n",
      program, login.firstSessionId, login.initLocalOrderId, login.tradingDay.c_str());
  // One line per instrument in the query desk's list, fields in the order the heading names them.
  for (const DeskInstrument& i : queries.instruments) {
    std::printf("  %s %s \"%s\" %.0f %.2f %.2f %.2f %.2f %ld\n", i.exchange.c_str(), i.instrument.c_str(),
                i.product.c_str(), i.multiplier, i.tick, i.lastSettlement, i.marginRatio, i.feePerLot, i.maxLots);
  }
  for (const auto& spread : queries.spreads) {
    std::printf("  %s %s (arbitrage)\n", spread.first.c_str(), spread.second.c_str());
  }
  std::printf(
      "\n"
      "Behaviour:\n"
      "  - check-connect and login: answered at once; logout likewise.\n"
      "  - orders: fewer than %ld lots are filled in full at their own price on arrival (order\n"
      "    and trade reports); %ld lots or more rest until cancelled. Fee %.2f and margin %.2f per\n"
      "    lot; a cancel of an order not resting gets error %d.\n"
      "  - queries: positions, capital (equity %.2f %s), orders and trades come from what the\n"
      "    order desk booked; instruments and trade codes from the list above.\n"
      "  - quotes: a quote rests until cancelled; a request for quote becomes a quote notice.\n"
      "  - conditional orders: entries, modifications, cancels and queries are answered;\n"
      "    price-trigger orders are held, and since this program moves no market price they\n"
      "    never fire.\n"
      "  - account services: trading day, product confirmation, trading notices, bills and\n"
      "    their confirmation, equity mode, password change (the next login checks the new\n"
      "    password) and the relayed system information are answered.\n"
      "  - bank transfers: a bank account with a balance; transfers both ways (sealed\n"
      "    passwords checked) and the bank queries; exchange status, exchange rates and\n"
      "    market data are answered from a fixed table.\n"
      "  - option offsets, perform offsets, exercise abandonment and combinations: set and\n"
      "    cancel are answered with their reports; queries list what was set.\n",
      kRestingLots, kRestingLots, orders.feePerLot, orders.marginPerLot, front_errors::kNoSuchOrder,
      queries.startingEquity, queries.currency.c_str());
  printValues();
}

// The port argument as a number of 0 to 65535, or -1.
long parsePort(const char* text) {
  char* end = nullptr;
  // Cleared first, so a range error from strtol can be told apart from a stale errno.
  errno = 0;
  const long port = std::strtol(text, &end, 10);
  // Rejects empty text, trailing characters and values out of range. Example: "8080x" stops at 'x'
  // and gives -1, "70000" gives -1, and "0" gives 0, asking for a free port.
  if (errno != 0 || end == text || *end != '\0' || port < 0 || port > kMaxPort) return -1;
  return port;
}

}  // namespace

int main(int argc, char** argv) {
  long port = -1;
  for (int i = 1; i < argc; ++i) {
    // Help is printed and the program exits as soon as the flag is met, before any later argument
    // is checked.
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      printHelp(argv[0]);
      return 0;
    }
    // A "--port" with no value after it fails this test and falls through to the unknown-argument
    // error.
    if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
      // If the flag is given more than once, the last valid value wins.
      port = parsePort(argv[++i]);
      if (port < 0) {
        std::fprintf(stderr, "%s: bad port \"%s\"\n", argv[0], argv[i]);
        return 2;
      }
      continue;
    }
    std::fprintf(stderr, "%s: unknown argument \"%s\" (see --help)\n", argv[0], argv[i]);
    return 2;
  }
  // Still -1 here only when no --port was given.
  if (port < 0) {
    std::fprintf(stderr, "usage: %s --port N (see --help)\n", argv[0]);
    return 2;
  }

  // Blocked before the front's threads start, so that only sigwait below takes them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Threads started later inherit this mask, so neither signal interrupts them.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  SimFront front;
  OrderDesk orders(orderSettings());
  LoginDesk logins;
  attachDesks(front, orders, logins);
  // The cast is exact, since parsePort kept the port within 0 to 65535.
  if (!front.start(static_cast<std::uint16_t>(port))) {
    std::fprintf(stderr, "%s: cannot listen on 127.0.0.1:%ld: %s\n", argv[0], port, std::strerror(errno));
    return 1;
  }
  // With port 0 the printed address carries the port the system chose, which is the line a client
  // waits for.
  std::printf("listening on %s\n", front.frontAddress().c_str());
  // When stdout is a pipe it is fully buffered, so the ready line is flushed to reach a reader at
  // once.
  std::fflush(stdout);

  int signal = 0;
  // Blocks main until SIGINT or SIGTERM arrives; which one it was is not used.
  sigwait(&stopSignals, &signal);
  // Stopped before the locals go away, so no handler runs once the order and login desks are
  // destroyed.
  front.stop();
  return 0;
}
