// The record log's line buffer: appends, NUL termination, growth past the inline buffer,
// and the escaper it writes texts with, cut only between whole escapes.
#include "records/log_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "runtime/log_escape.h"
#include "stream_formater.h"

using records::LogText;

// A default LogText has size zero, and its c_str is already a NUL-terminated empty text before
// anything is appended.
TEST(LogText, StartsEmptyAndNulTerminated) {
  const LogText text;
  EXPECT_EQ(text.size(), 0u);
  EXPECT_STREQ(text.c_str(), "");
}

// Appends a value through reserve and commit, as the formatter does.
template <class Writer>
void AppendWritten(LogText& text, std::size_t widest, Writer write) {
  // The writer returns one past the last byte it wrote, so commit gets the written count as the
  // distance from start: writing "-42" gives 3. widest must cover the longest output the writer
  // can give.
  char* const start = text.reserve(widest);
  text.commit(static_cast<std::size_t>(write(start) - start));
}

TEST(LogText, AppendsEachForm) {
  LogText text;
  text.append("id=[");
  AppendWritten(text, records::kWidestInteger, [](char* out) { return records::WriteNumber(out, -42LL); });
  text.append("]");
  AppendWritten(text, records::kWidestDouble, [](char* out) { return records::WriteNumber(out, 0.5); });
  // The newline in "a\nb" becomes the four bytes \x0a, so three input bytes give six output bytes;
  // 12 is four bytes of room per input byte.
  AppendWritten(text, 12, [](char* out) { return records::WriteEscaped(out, "a\nb", 3); });
  EXPECT_EQ(text.view(), "id=[-42]0.5a\\x0ab");
  EXPECT_EQ(std::strlen(text.c_str()), text.size());
}

TEST(LogText, WidestNumbersFitTheirRoom) {
  char room[records::kWidestInteger + records::kWidestDouble];
  // The most negative long long, a sign and 19 digits, must fill kWidestInteger exactly.
  EXPECT_EQ(records::WriteNumber(room, static_cast<long long>(-9223372036854775807LL - 1)) - room,
            static_cast<long>(records::kWidestInteger));
  // The largest finite double, the smallest denormal and the smallest normal, each negative, must
  // each write exactly kWidestDouble bytes.
  for (double widest : {-1.7976931348623157e308, -4.9406564584124654e-324, -2.2250738585072014e-308}) {
    EXPECT_EQ(records::WriteNumber(room, widest) - room, static_cast<long>(records::kWidestDouble)) << widest;
  }
}

TEST(LogText, GrowsPastTheInlineBufferAndKeepsItsText) {
  LogText text;
  std::string want;
  const std::string piece = "0123456789\x01";
  // Each 11-byte piece escapes to 14 bytes because \x01 takes four; 44 bytes are reserved for it.
  // Appending until five times kInlineSize forces growth while the text is checked after every
  // step.
  while (want.size() < 5 * LogText::kInlineSize) {
    AppendWritten(text, piece.size() * 4,
                  [&piece](char* out) { return records::WriteEscaped(out, piece.data(), piece.size()); });
    want += "0123456789\\x01";
    ASSERT_EQ(text.view(), want);
    ASSERT_EQ(std::strlen(text.c_str()), text.size());
  }
  // After growth, clear must reset both the size and the terminator, and the next append must
  // start again from the first byte.
  text.clear();
  EXPECT_EQ(text.size(), 0u);
  EXPECT_STREQ(text.c_str(), "");
  text.append("again");
  EXPECT_EQ(text.view(), "again");
}

TEST(LogText, FillsTheInlineBufferToItsLastByte) {
  LogText text;
  // The text and its NUL fill kInlineSize bytes exactly, so appending "y" needs one byte more than
  // the inline buffer holds.
  const std::string full(LogText::kInlineSize - 1, 'x');
  text.append(full);
  EXPECT_EQ(text.view(), full);
  text.append("y");
  EXPECT_EQ(text.view(), full + "y");
}

// Every text and every room gives what the byte-by-byte escaper gave.
TEST(LogEscape, SameAsTheByteByByteEscaper) {
  // The fixed seed makes every round repeatable, so a failing round number is enough to reproduce
  // it.
  std::mt19937_64 rng(7);
  for (int round = 0; round < 20000; ++round) {
    std::string text(rng() % 80, ' ');
    // About one byte in four is drawn from the control range 0 to 0x1F, so escapes are frequent.
    // The rest may be any byte.
    for (char& c : text) c = static_cast<char>(rng() % 4 == 0 ? rng() % 0x20 : rng() % 256);
    // room runs from 0 to the full escaped width plus one. This tries every cut point and a room
    // larger than needed; an empty text gives room 0 or 1.
    const std::size_t room = rng() % (text.size() * KORVAAPI::kEscapedByteWidth + 2);
    // Both buffers are one byte longer than room and prefilled with '?'. Comparing the whole
    // strings then also catches any difference in a byte past what either escaper wrote.
    std::string now(room + 1, '?');
    std::string before(room + 1, '?');
    const std::size_t wrote = KORVAAPI::EscapeForLog(text.data(), text.size(), &now[0], room);
    const std::size_t wroteBefore = stream_formater::EscapeForLog(text.data(), text.size(), &before[0], room);
    ASSERT_EQ(wrote, wroteBefore) << round;
    ASSERT_EQ(now, before) << round;
  }
}
