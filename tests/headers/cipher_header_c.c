// A C program that includes KORVAApiCipher.h and calls its entries: they are C functions.
#include <stdio.h>
#include <string.h>

#include "KORVAApiCipher.h"
#include "encrypt_type_abi.h"

// The Base64 text is compared byte for byte with what KorvaEncrypt writes; only strlen bytes of
// each string take part, never the terminating NUL.
static const char kPlain[] = "korva";
static const char kBase64[] = "a29ydmE=";
enum { kRoom = 16, kFailure = -1 };

// Prints what failed to stderr and hands back the condition unchanged, so results fold together
// with & and every failure is reported.
static int check(int holds, const char* what) {
  if (!holds) fprintf(stderr, "failed: %s\n", what);
  return holds;
}

static int base64RoundTrip(void) {
  unsigned char input[sizeof kPlain];
  unsigned char encoded[kRoom];
  unsigned char decoded[kRoom];
  int encodedSize = 0;
  // decodedSize enters KorvaDecrypt holding the room of decoded, while encodedSize enters
  // KorvaEncrypt as zero.
  int decodedSize = kRoom;
  memcpy(input, kPlain, sizeof kPlain);
  const int encrypted =
      KorvaEncrypt(ENCRYPT_TYPE_BASE64, NULL, input, (int)strlen(kPlain), encoded, &encodedSize) == 0 &&
      encodedSize == (int)strlen(kBase64) && memcmp(encoded, kBase64, strlen(kBase64)) == 0;
  const int decrypted = KorvaDecrypt(ENCRYPT_TYPE_BASE64, NULL, encoded, encodedSize, decoded, &decodedSize) == 0 &&
                        decodedSize == (int)strlen(kPlain) && memcmp(decoded, kPlain, strlen(kPlain)) == 0;
  // Both checks run because & does not short-circuit, so a failed encrypt still reports the
  // decrypt result too.
  return check(encrypted, "KorvaEncrypt, Base64 of \"korva\"") & check(decrypted, "KorvaDecrypt of it");
}

int main(void) {
  int realSize = 0;
  int passed = base64RoundTrip();
  passed &= check(strcmp(KorvaGetCurrentVersion(), "1.0.0.1") == 0, "KorvaGetCurrentVersion");
  passed &= check(strcmp(GetKorvaVersion(), "1.0.0") == 0, "GetKorvaVersion");
  // Refused before any probe runs: a null out.
  passed &= check(KorvaGetSysInfo(NULL, kRoom, &realSize) == kFailure, "KorvaGetSysInfo with a null out");
  puts(passed ? "the cipher header's C entries work from C" : "a C entry failed");
  return passed ? 0 : 1;
}
