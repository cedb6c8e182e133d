// The exact line each option-setting and combination method puts on the wire, one row
// per case, with a distinct value in every member so that a swapped or dropped field
// shows, and the example lines of the wire format.
#include <gtest/gtest.h>

#include <cstring>

#include "golden_lines.h"

using namespace KORVASTRADOAPI;

namespace {

// Fills the members every setting record shares. Each string must fit its member, and the accounts
// used here stay within twelve characters.
template <class Record>
Record Setting(long requestId, const char* account, int speculator, const char* exchange) {
  Record r{};
  r.lRequestID = requestId;
  std::strcpy(r.accountID, account);
  r.speculator = speculator;
  std::strcpy(r.exchangeID, exchange);
  return r;
}

KORVAOptOffsetField OptOffset(long requestId, const char* account, int speculator, const char* exchange,
                              const char* instrument, int ifOffset) {
  auto r = Setting<KORVAOptOffsetField>(requestId, account, speculator, exchange);
  std::strcpy(r.instrumentID, instrument);
  r.ifOffset = ifOffset;
  return r;
}

// The example row: account 123 goes out padded to 000000000123. The fields follow as request id,
// account, speculator, exchange, instrument, then ifOffset.
int optOffsetExample(KORVATraderApi& api) {
  KORVAOptOffsetField r = OptOffset(7, "123", 1, "X", "Y", 0);
  return api.ReqOptOffset(&r);
}

int optOffsetEveryMember(KORVATraderApi& api) {
  // Every member differs and the request id is above 2^32, so a swapped, dropped or narrowed field
  // changes the line.
  KORVAOptOffsetField r = OptOffset(5000000000011, "7654321", 12, "SHFE", "cu2405C70000", 13);
  return api.ReqOptOffset(&r);
}

int cancelOptOffset(KORVATraderApi& api) {
  KORVAOptOffsetField r = OptOffset(5000000000021, "123456789012", 22, "DCE", "m2409-C-3000", 23);
  return api.ReqCancelOptOffset(&r);
}

// The query line puts the instrument before the exchange, the reverse of the set line:
// 1044|5|000000000001|1|IO|E. An account already twelve characters long goes out unchanged.
int qryOptOffsetExample(KORVATraderApi& api) {
  auto r = Setting<KORVAQryOptOffsetField>(5, "000000000001", 1, "E");
  std::strcpy(r.instrumentID, "IO");
  return api.ReqQryOptOffset(&r);
}

int qryOptOffsetEveryMember(KORVATraderApi& api) {
  auto r = Setting<KORVAQryOptOffsetField>(5000000000031, "31", 32, "CFFEX");
  std::strcpy(r.instrumentID, "IO2406-C-3600");
  return api.ReqQryOptOffset(&r);
}

// The perform-offset line has no instrument: the exchange is followed directly by ifOffset.
int performOffset(KORVATraderApi& api) {
  auto r = Setting<KORVAPerformOffsetField>(5000000000041, "41", 42, "CZCE");
  r.ifOffset = 43;
  return api.ReqPerformOffset(&r);
}

int cancelPerformOffset(KORVATraderApi& api) {
  auto r = Setting<KORVAPerformOffsetField>(5000000000051, "51", 52, "INE");
  r.ifOffset = 53;
  return api.ReqCancelPerformOffset(&r);
}

// The query line ends at the exchange, with no ifOffset column.
int qryPerformOffset(KORVATraderApi& api) {
  auto r = Setting<KORVAQryPerformOffsetField>(5000000000061, "61", 62, "GFEX");
  return api.ReqQryPerformOffset(&r);
}

// Abandonment records add an instrument but no ifOffset, so their lines end with the instrument
// after the exchange.
template <class Record>
Record Abandon(long requestId, const char* account, int speculator, const char* exchange, const char* instrument) {
  auto r = Setting<Record>(requestId, account, speculator, exchange);
  std::strcpy(r.instrumentID, instrument);
  return r;
}

int autoExecAband(KORVATraderApi& api) {
  auto r = Abandon<KORVAAutoExecAbandField>(5000000000071, "71", 72, "SSE", "10004001");
  return api.ReqAutoExecAband(&r);
}

int cancelAutoExecAband(KORVATraderApi& api) {
  auto r = Abandon<KORVAAutoExecAbandField>(5000000000081, "81", 82, "SZSE", "90000801");
  return api.ReqCancelAutoExecAband(&r);
}

int qryAutoExecAband(KORVATraderApi& api) {
  auto r = Abandon<KORVAQryAutoExecAbandField>(5000000000091, "91", 92, "DCE", "i2409-P-700");
  return api.ReqQryAutoExecAband(&r);
}

// In the combination line the local order id follows the request id, ahead of the padded account.
KORVACombPosiField Comb(long requestId, long localOrderId, const char* account, const char* exchange,
                        const char* instrument) {
  KORVACombPosiField r{};
  r.lRequestID = requestId;
  r.localOrderID = localOrderId;
  std::strcpy(r.accountID, account);
  std::strcpy(r.exchangeID, exchange);
  std::strcpy(r.comInstrumentID, instrument);
  return r;
}

int combPosiExample(KORVATraderApi& api) {
  KORVACombPosiField r = Comb(3, 8, "1", "DCE", "SP a1&b1");
  r.comSpeculator = 1;
  r.comStatus = 0;
  r.comAmount = 5;
  r.speculator = 1;
  return api.ReqCombPosi(&r);
}

// Both order ids and comAmount exceed 2^32, so any of them narrowed to 32 bits would change the
// line.
int combPosiEveryMember(KORVATraderApi& api) {
  KORVACombPosiField r = Comb(6000000000101, 6000000000102, "103", "ZCE", "SPD SR409&SR501");
  r.comSpeculator = 104;
  r.comStatus = 105;
  r.comAmount = 6000000000106;
  r.speculator = 107;
  return api.ReqCombPosi(&r);
}

// The record sets the exchange before the account, but the line writes the account first, then the
// exchange, combination instrument, combination speculator and instrument.
int qryCombPosition(KORVATraderApi& api) {
  KORVAQryCombPositionField r{};
  r.lRequestID = 6000000000111;
  std::strcpy(r.exchangeID, "DCE");
  std::strcpy(r.accountID, "112");
  std::strcpy(r.comInstrumentID, "SP m2409&m2501");
  r.comSpeculator = 113;
  std::strcpy(r.instrumentID, "m2409");
  return api.ReqQryCombPosition(&r);
}

int qryCombInstrument(KORVATraderApi& api) {
  KORVAQryCombInstrumentField r{};
  r.lRequestID = 6000000000121;
  std::strcpy(r.accountID, "122");
  std::strcpy(r.exchangeID, "CZCE");
  return api.ReqQryCombInstrument(&r);
}

// Each row names the case, the builder that makes one request, and the exact line it must send.
// The example rows keep short values, and the others give every member its own value.
const requests_test::GoldenLine kGoldenLines[] = {
    {"option offset, the example", optOffsetExample, "1185|7|000000000123|1|X|Y|0"},
    {"option offset, every member", optOffsetEveryMember, "1185|5000000000011|000007654321|12|SHFE|cu2405C70000|13"},
    {"option offset cancel", cancelOptOffset, "1187|5000000000021|123456789012|22|DCE|m2409-C-3000|23"},
    {"option offset query, the example", qryOptOffsetExample, "1044|5|000000000001|1|IO|E"},
    {"option offset query, every member", qryOptOffsetEveryMember,
     "1044|5000000000031|000000000031|32|IO2406-C-3600|CFFEX"},
    {"perform offset", performOffset, "1180|5000000000041|000000000041|42|CZCE|43"},
    {"perform offset cancel", cancelPerformOffset, "1182|5000000000051|000000000051|52|INE|53"},
    {"perform offset query", qryPerformOffset, "1045|5000000000061|000000000061|62|GFEX"},
    {"exercise abandonment", autoExecAband, "1190|5000000000071|000000000071|72|SSE|10004001"},
    {"exercise abandonment cancel", cancelAutoExecAband, "1192|5000000000081|000000000081|82|SZSE|90000801"},
    {"exercise abandonment query", qryAutoExecAband, "1047|5000000000091|000000000091|92|DCE|i2409-P-700"},
    {"combination, the example", combPosiExample, "1150|3|8|000000000001|DCE|SP a1&b1|1|0|5|1"},
    {"combination, every member", combPosiEveryMember,
     "1150|6000000000101|6000000000102|000000000103|ZCE|SPD SR409&SR501|104|105|6000000000106|107"},
    {"combination position query", qryCombPosition, "1046|6000000000111|000000000112|DCE|SP m2409&m2501|113|m2409"},
    {"combination instrument query", qryCombInstrument, "1048|6000000000121|000000000122|CZCE"},
};

TEST(OptionGoldenLines, EachMethodSendsExactlyItsLine) { requests_test::ExpectGoldenLines(kGoldenLines); }

}  // namespace
