#pragma once

// Answer and report lines built in the tests from their field lists, written out
// independently of the library's tables, with a distinct value per field: every member
// must land where the list says. A fixture feeds the lines to the callback thread's entry
// point and compares each delivered record with the one the list expects.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "KORVATraderApi.h"
#include "responses/recv_task.h"
#include "session/session_handle.h"
#include "support/recording_spi.h"

namespace responses_test {

// One field of a line: the text it carries and what it puts into the record. Values come
// from the field's position, so that two fields never share one.
template <class R>
struct LineField {
  std::function<std::string(int position, bool overlong)> text;
  std::function<void(R& record, int position, bool overlong)> expect;
};

template <class T>
T valueAt(int position) {
  if constexpr (std::is_same<T, long>::value) {
    const long wide = 9000000000000L + position * 1000003L;  // beyond 32 bits
    return position % 2 == 0 ? wide : -wide;
  } else if constexpr (std::is_same<T, int>::value) {
    return position % 2 == 0 ? 100 + position : -(100 + position);
  } else if constexpr (std::is_same<T, short>::value) {
    return static_cast<short>(10 + position);
  } else if constexpr (std::is_same<T, double>::value) {
    return position + 0.25;
  } else {
    static_assert(std::is_same<T, char>::value, "unexpected member type");
    return static_cast<char>('A' + position);
  }
}

template <class T>
std::string textOf(T value) {
  if constexpr (std::is_same<T, char>::value) {
    return std::string(1, value);
  } else {
    std::ostringstream out;
    out.precision(17);
    out << value;
    return out.str();
  }
}

// A text of exactly the member's capacity, or longer than the member by a good margin.
inline std::string textAt(int position, std::size_t capacity, bool overlong) {
  std::string text = "f" + std::to_string(position) + "-";
  const std::size_t length = overlong ? capacity + 40 : capacity;
  while (text.size() < length) text += static_cast<char>('a' + text.size() % 26);
  return text.substr(0, length);
}

template <class R, class T>
LineField<R> member(T R::*target) {
  if constexpr (std::is_array<T>::value) {
    constexpr std::size_t kCapacity = sizeof(T) - 1;
    return {[](int position, bool overlong) { return textAt(position, kCapacity, overlong); },
            [target](R& record, int position, bool) {
              const std::string kept = textAt(position, kCapacity, false);
              std::memcpy(record.*target, kept.data(), kept.size());
            }};
  } else {
    return {[](int position, bool) { return textOf(valueAt<T>(position)); },
            [target](R& record, int position, bool) { record.*target = valueAt<T>(position); }};
  }
}

template <class R>
LineField<R> skip() {
  return {[](int position, bool) { return "skip" + std::to_string(position); }, [](R&, int, bool) {}};
}

// The private-topic number: not a member of the record.
template <class R>
LineField<R> topic() {
  return {[](int position, bool) { return std::to_string(5000 + position); }, [](R&, int, bool) {}};
}

template <class R>
std::string lineOf(int command, const std::vector<LineField<R>>& fields, std::size_t count, bool overlong) {
  std::string line = std::to_string(command);
  for (std::size_t i = 0; i < count; ++i) line += "|" + fields[i].text(static_cast<int>(i), overlong);
  return line;
}

// Filled in place: a record returned by value need not keep its zeroed padding, and the
// comparison is byte by byte.
template <class R>
void fillExpectedRecord(R& record, const std::vector<LineField<R>>& fields, std::size_t count,
                        const std::function<void(R&)>& presets) {
  std::memset(&record, 0, sizeof record);
  presets(record);
  for (std::size_t i = 0; i < count; ++i) fields[i].expect(record, static_cast<int>(i), false);
}

template <class R>
std::string firstDifference(const R& want, const R& got) {
  const auto* a = reinterpret_cast<const unsigned char*>(&want);
  const auto* b = reinterpret_cast<const unsigned char*>(&got);
  for (std::size_t i = 0; i < sizeof(R); ++i) {
    if (a[i] != b[i]) return "first differing byte at offset " + std::to_string(i);
  }
  return "records equal";
}

// Compares with the bytes the callback got, taken straight from the library's record: a
// record copied by value need not keep its zeroed padding, so neither side is a copy.
template <class R>
::testing::AssertionResult SameBytes(const R& want, const std::string& gotBytes) {
  const auto* a = reinterpret_cast<const unsigned char*>(&want);
  for (std::size_t i = 0; i < sizeof(R); ++i) {
    if (a[i] != static_cast<unsigned char>(gotBytes[i])) {
      return ::testing::AssertionFailure() << "first differing byte at offset " << i;
    }
  }
  return ::testing::AssertionSuccess();
}

// What a line's last-line flag gives when the line reaches it, counted in fields after
// the command id; a line cut before it, and every line of an answer without a flag field,
// is delivered as a last line.
struct FlagPlace {
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t index = kNone;  // position of the flag field in the list
  bool expected(std::size_t count) const { return index == kNone || count <= index; }
};

// The flag field as the front writes it for a line that is not the last.
template <class R>
LineField<R> notLastFlag() {
  return {[](int, bool) { return std::string("0"); }, [](R&, int, bool) {}};
}

class AnswerLines : public ::testing::Test {
 protected:
  void SetUp() override { session.m_pSpi.store(&spi); }
  void TearDown() override { session.m_pSpi.store(nullptr); }

  void deliver(const std::string& line) { task.runIn(line.data(), static_cast<int>(line.size())); }

  // Every prefix of the full line (the full line included), with texts that fit and with
  // texts far longer than their members: one callback each, every member as listed, and
  // for query answers the last-line flag as `flag` says.
  template <class R>
  void expectDecodes(int command, const char* callback, const std::vector<LineField<R>>& fields,
                     const std::function<void(R&)>& presets, std::optional<FlagPlace> flag = std::nullopt) {
    std::size_t calls = 0;
    for (bool overlong : {false, true}) {
      for (std::size_t count = 0; count <= fields.size(); ++count) {
        const std::string line = lineOf(command, fields, count, overlong);
        deliver(line);
        ++calls;
        ASSERT_EQ(spi.count(callback), calls) << line;
        const auto call = spi.call(callback, calls - 1);
        EXPECT_FALSE(call->hasError) << line;
        if (flag) {
          EXPECT_EQ(call->endFlag, flag->expected(count)) << line;
        }
        ASSERT_EQ(call->recordBytes.size(), sizeof(R)) << line;
        R want;
        fillExpectedRecord(want, fields, count, presets);
        EXPECT_TRUE(SameBytes(want, call->recordBytes)) << line;
      }
    }
    EXPECT_EQ(spi.totalCount(), calls);
  }

  CSessionHandle session;
  korva_test::RecordingSpi spi;
  CRecvTask task{&session};
};

}  // namespace responses_test
