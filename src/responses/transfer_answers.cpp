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
    field<&E::requestID>, field<&E::sessionID>, field<&E::accountID>,
    transferType<E>,      field<&E::nErrorID>,  field<&E::errorMsg>,
};

using Answer = KORVATransferRspField;

constexpr WireField<Answer> kTransferAnswer[] = {
    field<&Answer::lRequestID>,  field<&Answer::accountID>, field<&Answer::bankAccount>, field<&Answer::applyNumber>,
    field<&Answer::tradeAmount>, transferType<Answer>,      field<&Answer::bankID>,
};

constexpr auto kRspTransferMoneyByFuture =
    describeTransferLine(TransferCallbacks<Answer>{&KORVATraderSpi::OnRspFromBankToFutureByFuture,
                                                   &KORVATraderSpi::OnRspFromFutureToBankByFuture},
                         kTransferAnswer, kTransferError);

using Result = KORVATransferRtnField;

constexpr WireField<Result> kTransferResult[] = {
    field<&Result::accountID>,     field<&Result::bankAccount>,   field<&Result::tradeAmount>,
    transferTypeIn<&Result::type>, field<&Result::bankSerialNum>, field<&Result::applyNumber>,
    field<&Result::sessionID>,     field<&Result::bankID>,
};

constexpr auto kRtnTransferMoneyByFuture =
    describeTransferLine(TransferCallbacks<Result>{&KORVATraderSpi::OnRtnFromBankToFutureByFuture,
                                                   &KORVATraderSpi::OnRtnFromFutureToBankByFuture},
                         kTransferResult, kTransferError);

using Bank = KORVATransferBankRspField;

constexpr WireField<Bank> kTransferBankAnswer[] = {
    field<&Bank::lRequestID>, field<&Bank::accountID>,  field<&Bank::bankID>, field<&Bank::bankAccount>,
    field<&Bank::currency>,   field<&Bank::registDate>, skipped<Bank>,        lastLineFlag<Bank>,
};

constexpr auto kRspQryTransferBank = describeLine(&KORVATraderSpi::OnRspQryTransferBank, kTransferBankAnswer);

using Serial = KORVATransferSerialRspField;

constexpr WireField<Serial> kTransferSerialAnswer[] = {
    field<&Serial::lRequestID>,
    field<&Serial::accountID>,
    field<&Serial::bankID>,
    field<&Serial::bankAccount>,
    field<&Serial::currency>,
    field<&Serial::applyNum>,
    field<&Serial::procResult>,
    field<&Serial::type>,
    field<&Serial::tradeAmount>,
    field<&Serial::curFutAccountFund>,
    field<&Serial::bankSerialNum>,
    field<&Serial::reqTransferTime>,
    field<&Serial::dealTransferTime>,
    skipped<Serial>,
    lastLineFlag<Serial>,
};

constexpr auto kRspQryTransferSerial = describeLine(&KORVATraderSpi::OnRspQryTransferSerial, kTransferSerialAnswer);

// No field fills the reversal's own serial number.
using Repeal = KORVARepealRtnField;

constexpr WireField<Repeal> kRepealReport[] = {
    field<&Repeal::accountID>, field<&Repeal::bankAccount>,   field<&Repeal::tradeAmount>,
    field<&Repeal::type>,      field<&Repeal::bankSerialNum>, field<&Repeal::bankID>,
};

constexpr auto kRtnRepealFromFutureToBankByBank =
    describeLine(&KORVATraderSpi::OnRtnRepealFromFutureToBankByBank, kRepealReport);

}  // namespace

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
