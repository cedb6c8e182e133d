// Bank-futures transfers: the answer to a transfer (1063) and the later report of its
// result (1066), each delivered to the callback of the direction its transfer type names,
// the answers of the two bank queries (1064, 1065) and the report of a futures-to-bank
// transfer that the bank reversed (1067). Each table lists the line's fields after the
// command id in wire order. None of them writes a record log.

#include "responses/line_delivery.h"
#include "responses/recv_task.h"

using namespace KORVASTRADOAPI;
using namespace responses;

namespace {

using E = KORVAErrorRtnField;

// The error form that the front and the library write for a refused transfer.
constexpr WireField<E> kTransferError[] = {
    field<&E::requestID>,  // 1
    field<&E::sessionID>,  // 2
    field<&E::accountID>,  // 3
    transferType<E>,       // 4
    field<&E::nErrorID>,   // 5
    field<&E::errorMsg>,   // 6
};

using Answer = KORVATransferRspField;

// Seven fields. Position 6 is read by transferType rather than field because the type there names
// which of the two callbacks below receives the answer. This reader takes no member, while the
// result's reader names one.
constexpr WireField<Answer> kTransferAnswer[] = {
    field<&Answer::lRequestID>,   // 1
    field<&Answer::accountID>,    // 2
    field<&Answer::bankAccount>,  // 3
    field<&Answer::applyNumber>,  // 4
    field<&Answer::tradeAmount>,  // 5
    transferType<Answer>,         // 6
    field<&Answer::bankID>,       // 7
};

// The first callback serves bank-to-futures transfers and the second futures-to-bank. A refused
// transfer is read with kTransferError instead of kTransferAnswer.
constexpr auto kRspTransferMoneyByFuture =
    describeTransferLine(TransferCallbacks<Answer>{&KORVATraderSpi::OnRspFromBankToFutureByFuture,
                                                   &KORVATraderSpi::OnRspFromFutureToBankByFuture},
                         kTransferAnswer, kTransferError);

using Result = KORVATransferRtnField;

// Eight fields. The type reader here names Result::type, so the type that chooses the callback is
// also kept in the record.
constexpr WireField<Result> kTransferResult[] = {
    field<&Result::accountID>,      // 1
    field<&Result::bankAccount>,    // 2
    field<&Result::tradeAmount>,    // 3
    transferTypeIn<&Result::type>,  // 4
    field<&Result::bankSerialNum>,  // 5
    field<&Result::applyNumber>,    // 6
    field<&Result::sessionID>,      // 7
    field<&Result::bankID>,         // 8
};

// Shares kTransferError with the answer, so a refusal reads the same way on both lines.
constexpr auto kRtnTransferMoneyByFuture =
    describeTransferLine(TransferCallbacks<Result>{&KORVATraderSpi::OnRtnFromBankToFutureByFuture,
                                                   &KORVATraderSpi::OnRtnFromFutureToBankByFuture},
                         kTransferResult, kTransferError);

using Bank = KORVATransferBankRspField;

// Position 7 is read past and stored nowhere, which keeps the flag at position 8. No
// flagFalseWhenCut() is chained, unlike the three quote query answers.
constexpr WireField<Bank> kTransferBankAnswer[] = {
    field<&Bank::lRequestID>,   // 1
    field<&Bank::accountID>,    // 2
    field<&Bank::bankID>,       // 3
    field<&Bank::bankAccount>,  // 4
    field<&Bank::currency>,     // 5
    field<&Bank::registDate>,   // 6
    skipped<Bank>,              // 7
    lastLineFlag<Bank>,         // 8
};

constexpr auto kRspQryTransferBank = describeLine(&KORVATraderSpi::OnRspQryTransferBank, kTransferBankAnswer);

using Serial = KORVATransferSerialRspField;

// Fifteen fields, again with the position before the flag skipped: 14 is dropped and 15 is the
// flag. The type at 8 is a plain field here, not a transfer-type reader.
constexpr WireField<Serial> kTransferSerialAnswer[] = {
    field<&Serial::lRequestID>,         // 1
    field<&Serial::accountID>,          // 2
    field<&Serial::bankID>,             // 3
    field<&Serial::bankAccount>,        // 4
    field<&Serial::currency>,           // 5
    field<&Serial::applyNum>,           // 6
    field<&Serial::procResult>,         // 7
    field<&Serial::type>,               // 8
    field<&Serial::tradeAmount>,        // 9
    field<&Serial::curFutAccountFund>,  // 10
    field<&Serial::bankSerialNum>,      // 11
    field<&Serial::reqTransferTime>,    // 12
    field<&Serial::dealTransferTime>,   // 13
    skipped<Serial>,                    // 14
    lastLineFlag<Serial>,               // 15
};

constexpr auto kRspQryTransferSerial = describeLine(&KORVATraderSpi::OnRspQryTransferSerial, kTransferSerialAnswer);

// No field fills the reversal's own serial number.
using Repeal = KORVARepealRtnField;

// Six fields and no flag. The type is a plain field, so the one callback gets every reversal
// whatever its type.
constexpr WireField<Repeal> kRepealReport[] = {
    field<&Repeal::accountID>,      // 1
    field<&Repeal::bankAccount>,    // 2
    field<&Repeal::tradeAmount>,    // 3
    field<&Repeal::type>,           // 4
    field<&Repeal::bankSerialNum>,  // 5
    field<&Repeal::bankID>,         // 6
};

constexpr auto kRtnRepealFromFutureToBankByBank =
    describeLine(&KORVATraderSpi::OnRtnRepealFromFutureToBankByBank, kRepealReport);

}  // namespace

// The direction of the transfer is chosen inside the descriptor, not in this handler, which
// forwards the line like the others.
void CRecvTask::RspTransferMoneyByFuture(const char* cmd_buf, int buf_len) {
  deliverLine<kRspTransferMoneyByFuture>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RtnTransferMoneyByFuture(const char* cmd_buf, int buf_len) {
  deliverLine<kRtnTransferMoneyByFuture>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspQryTransferBank(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQryTransferBank>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RspQryTransferSerial(const char* cmd_buf, int buf_len) {
  deliverLine<kRspQryTransferSerial>(*mspi_, *port_, cmd_buf, buf_len);
}

void CRecvTask::RtnRepealFromFutureToBankByBank(const char* cmd_buf, int buf_len) {
  deliverLine<kRtnRepealFromFutureToBankByBank>(*mspi_, *port_, cmd_buf, buf_len);
}
