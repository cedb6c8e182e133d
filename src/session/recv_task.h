#pragma once

#include "runtime/thread_pool.h"
#include "session/session_handle.h"

namespace KORVASTRADOAPI {
class KORVATraderSpi;
}

// The receive loop of one connection, and the dispatcher of received lines to their
// handlers (the dispatcher runs on the callback thread only).
class CRecvTask : public KORVAAPI::CAbstractTask {
 public:
  using Handler = void (CRecvTask::*)(const char* cmd_buf, int buf_len);
  struct CommandHandler {
    int id;
    Handler handler;
  };

  static constexpr int kDisconnectCmd = 1008;
  static constexpr int kDisconnectReason = 4097;

  explicit CRecvTask(CSessionHandle* sh) : m_sh(sh) {}

  void run(void* arg) override;
  // Hands one complete line (without its "\r\n") to the handler of its command id.
  void runIn(const char* buf, int len);

  // Session lines.
  void RtnHeartBeat(const char* cmd_buf, int buf_len);
  void RtnCheckConnect(const char* cmd_buf, int buf_len);
  void RtnDisFrontConnected(const char* cmd_buf, int buf_len);
  void RtnFrontDisconnInfo(const char* cmd_buf, int buf_len);
  void RtnErrorMsg(const char* cmd_buf, int buf_len);
  // Login and logout answers.
  void RspUserLogin(const char* cmd_buf, int buf_len);
  void RspUserLogout(const char* cmd_buf, int buf_len);
  // Order answers and reports.
  void RtnOrder(const char* cmd_buf, int buf_len);
  void RtnMatchedInfo(const char* cmd_buf, int buf_len);
  void RtnCancelOrder(const char* cmd_buf, int buf_len);
  void RtnErrCancelOrder(const char* cmd_buf, int buf_len);
  void RspInsertOrder(const char* cmd_buf, int buf_len);
  void RspCancelOrder(const char* cmd_buf, int buf_len);
  void RspStripCancelOrder(const char* cmd_buf, int buf_len);
  // Quote answers and reports, and the quote query answers.
  void RtnQuoteInsertOrder(const char* cmd_buf, int buf_len);
  void RtnQuoteCancelOrder(const char* cmd_buf, int buf_len);
  void RtnQuoteMatchedInfo(const char* cmd_buf, int buf_len);
  void RtnErrQuoteCancel(const char* cmd_buf, int buf_len);
  void RtnForQuote(const char* cmd_buf, int buf_len);
  void RspQuoteInsertOrder(const char* cmd_buf, int buf_len);
  void RspQuoteCancelOrder(const char* cmd_buf, int buf_len);
  void RspAskingOrder(const char* cmd_buf, int buf_len);
  void RspQryQuoteOrderInfo(const char* cmd_buf, int buf_len);
  void RspQryQuoteNotice(const char* cmd_buf, int buf_len);
  void RspQryForQuote(const char* cmd_buf, int buf_len);
  // Lines the application gets no callback for.
  void RtnExtOrderInfo(const char* cmd_buf, int buf_len);
  void RspQryMatchTrigger(const char* cmd_buf, int buf_len);
  void RspQryProfitLoss(const char* cmd_buf, int buf_len);
  void RspQryArbitrage(const char* cmd_buf, int buf_len);

 protected:
  CSessionHandle* m_sh;
  KORVASTRADOAPI::KORVATraderSpi* mspi_ = nullptr;
  unsigned short m_lineConnection = 0;  // the connection the current line was read from
  bool m_lineIsLocal = false;           // the current line was made by the library itself

 private:
  static Handler findHandler(int id);
  data_node* takeNode(data_node* kept);
  bool readInto(apr_socket_t* sock, data_node* node);
  bool hasConnection();
  bool reportLostConnection(unsigned short connection, data_node* node, apr_status_t rv, apr_size_t got);
  bool takeOutOfPollSet(unsigned short connection);
  void removeFromPollSet(apr_socket_t* sock);
  bool keepReadingAfterLoss(unsigned short lost);
};

// The command-id table of every line the library handles, ascending by id.
extern const CRecvTask::CommandHandler kCommandHandlers[];
extern const int kCommandHandlerCount;
