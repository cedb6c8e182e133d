// An application built against an installed copy of the library: it must compile with the
// installed headers alone, link one deliverable, report the library's version, reach the
// exported C entries through their installed declarations, see the factory's object as
// the installed CKORVATraderApiEx and know a refusal by the name that KORVAApiError.h gives
// its code.
#include <cstdio>
#include <cstring>

#include "KORVAApiCipher.h"
#include "KORVAApiError.h"
#include "KORVAApiLog.h"
#include "KORVATraderApi.h"
#include "KORVATraderApiEx.h"

namespace {

// The diagnostic log takes standard output (at a level that lets no line through) and
// refuses an output it does not have.
bool logSwitchesWork() {
  const int unknownOutput = __write_file_and_view + 1;
  const int quiet = 9;
  return set_log_out_conf(quiet, __printf) && !set_log_out_conf(quiet, unknownOutput);
}

bool cipherEntryWorks() {
  unsigned char text[] = "korva";
  unsigned char encoded[16] = {};
  int encodedSize = 0;
  const char expected[] = "a29ydmE=";
  return KorvaEncrypt(ENCRYPT_TYPE_BASE64, nullptr, text, 5, encoded, &encodedSize) == 0 && encodedSize == 8 &&
         std::memcmp(encoded, expected, 8) == 0;
}

// The type information of CKORVATraderApiEx comes from the library, so a dynamic_cast
// finds the same object that the documented static_cast gives.
bool factoryObjectIsApiEx() {
  using KORVASTRADOAPI::KORVATraderApi;
  KORVATraderApi* api = KORVATraderApi::CreateKORVATraderApi(nullptr);
  CKORVATraderApiEx* ex = dynamic_cast<CKORVATraderApiEx*>(api);
  const bool same = ex != nullptr && ex == static_cast<CKORVATraderApiEx*>(api);
  api->Release();
  return same;
}

// A query before any login is refused as not logged in.
bool refusalHasItsName() {
  using namespace KORVASTRADOAPI;
  KORVATraderApi* api = KORVATraderApi::CreateKORVATraderApi(nullptr);
  KORVACapitalField capital{};
  std::strcpy(capital.accountID, "12345");
  const int result = api->ReqQryCustomerCapital(&capital);
  api->Release();
  return result == KORVAApiError::NOT_LOGIN;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s EXPECTED_VERSION\n", argv[0]);
    return 2;
  }
  int major = 0;
  int minor = 0;
  const char* version = KORVASTRADOAPI::KORVATraderApi::GetVersion(major, minor);
  std::printf("%s (%d.%d)\n", version, major, minor);
  if (!logSwitchesWork() || !cipherEntryWorks()) {
    std::fprintf(stderr, "an exported C entry does not answer as declared\n");
    return 1;
  }
  if (!factoryObjectIsApiEx()) {
    std::fprintf(stderr, "the factory's object is not a CKORVATraderApiEx\n");
    return 1;
  }
  if (!refusalHasItsName()) {
    std::fprintf(stderr, "a query before login is not refused with KORVAApiError::NOT_LOGIN\n");
    return 1;
  }
  return std::strcmp(version, argv[1]) == 0 ? 0 : 1;
}
