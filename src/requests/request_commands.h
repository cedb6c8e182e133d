#pragma once

// Command ids of the requests and the answer id that each request's local error lines
// carry: the id of the answer that the front sends to it, so that the answer's handler
// reads the local lines exactly as the front's own error answers.

namespace requests {

enum RequestCommand : int {
  CMD_QRY_EXCHANGE_STATUS = 1005,
  CMD_INSERT_ORDER = 1021,
  CMD_CANCEL_ORDER = 1022,
  CMD_QUOTE_INSERT = 1121,
  CMD_QUOTE_CANCEL = 1122,
  CMD_QRY_QUOTE_ORDER_INFO = 1136,
  CMD_QRY_QUOTE_NOTICE = 1137,
  CMD_QRY_FOR_QUOTE = 1138,
  CMD_FOR_QUOTE = 1221,
  CMD_CANCEL_ALL_ORDER = 1222,
  CMD_QRY_EXT_ORDER = 1340,
};

namespace answer_ids {

struct Row {
  int firstCommand;
  int lastCommand;
  int answerId;
};

// Requests whose answer has an id of its own; every other request is answered under
// its own command id.
constexpr Row kOwnAnswerIds[] = {
    {CMD_QRY_EXCHANGE_STATUS, CMD_QRY_EXCHANGE_STATUS, 1028},  // reaches OnRtnErrorMsg
    {CMD_INSERT_ORDER, CMD_INSERT_ORDER, 1023},
    {CMD_CANCEL_ORDER, CMD_CANCEL_ORDER, 1024},
    {1321, 1324, 1329},  // conditional orders
    {1331, 1334, 1329},  // conditional order modifications
};

// The conditional-order query is answered per kind of conditional order.
constexpr int kExtOrderFirstKind = 2;
constexpr int kExtOrderAnswerIds[] = {1351, 1352, 1353};
constexpr int kExtOrderOtherAnswerId = 1350;
constexpr int kExtOrderKinds = sizeof kExtOrderAnswerIds / sizeof kExtOrderAnswerIds[0];

}  // namespace answer_ids

// `extOrderType` matters only for the conditional-order query.
constexpr int AnswerIdOf(int command, int extOrderType = 0) {
  if (command == CMD_QRY_EXT_ORDER) {
    const int kind = extOrderType - answer_ids::kExtOrderFirstKind;
    return kind >= 0 && kind < answer_ids::kExtOrderKinds ? answer_ids::kExtOrderAnswerIds[kind]
                                                          : answer_ids::kExtOrderOtherAnswerId;
  }
  for (const answer_ids::Row& row : answer_ids::kOwnAnswerIds) {
    if (command >= row.firstCommand && command <= row.lastCommand) return row.answerId;
  }
  return command;
}

// A request's command id and the answer id of its local lines.
struct RequestIds {
  int command;
  int answerId;
};

constexpr RequestIds IdsOf(int command, int extOrderType = 0) { return {command, AnswerIdOf(command, extOrderType)}; }

}  // namespace requests
