#pragma once

#include "responses/recv_task.h"
#include "session/data_node.h"
#include "session/line_framer.h"

// The callback thread: the one consumer of the data queue and the one thread that
// calls the application, line by line, in queue order.
class CCallBackTask : public CRecvTask {
 public:
  explicit CCallBackTask(CSessionHandle* sh) : CRecvTask(sh) {}

  void run(void* arg) override;
  // Delivers the lines of one node and gives the node back (public for tests).
  void deliver(data_node* node);

 private:
  static constexpr long kDataWaitUs = 15000;

  void deliverSingleLine(data_node* node);
  void waitForData();

  LineFramer framer_;
};
