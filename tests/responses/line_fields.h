#pragma once

// Answer and report lines built from a field list written in a test, independently of the
// library's tables, with a distinct value per field: every member must land where the
// list says.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "KORVATraderApi.h"
#include "session/recv_task.h"
#include "session/session_handle.h"
#include "support/recording_spi.h"

namespace line_test {

using korva_test::RecordingSpi;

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
std::string textAt(int position, std::size_t capacity, bool overlong) {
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

template <class R>
R expectedRecord(const std::vector<LineField<R>>& fields, std::size_t count, const std::function<void(R&)>& presets) {
  R record;
  std::memset(&record, 0, sizeof record);
  presets(record);
  for (std::size_t i = 0; i < count; ++i) fields[i].expect(record, static_cast<int>(i), false);
  return record;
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

class LinesTest : public ::testing::Test {
 protected:
  void SetUp() override { session.m_pSpi.store(&spi); }
  void TearDown() override { session.m_pSpi.store(nullptr); }

  void deliver(const std::string& line) { task.runIn(line.data(), static_cast<int>(line.size())); }

  // Every prefix of the full line (the full line included), with texts that fit and with
  // texts far longer than their members: one callback each, every member as listed.
  template <class R>
  void expectDecodes(int command, const char* callback, const std::vector<LineField<R>>& fields,
                     const std::function<void(R&)>& presets) {
    std::size_t calls = 0;
    for (bool overlong : {false, true}) {
      for (std::size_t count = 0; count <= fields.size(); ++count) {
        const std::string line = lineOf(command, fields, count, overlong);
        deliver(line);
        ++calls;
        ASSERT_EQ(spi.count(callback), calls) << line;
        const auto call = spi.call(callback, calls - 1);
        EXPECT_FALSE(call->hasError) << line;
        const auto got = spi.record<R>(callback, calls - 1);
        ASSERT_TRUE(got) << line;
        const R want = expectedRecord(fields, count, presets);
        EXPECT_EQ(std::memcmp(&want, &*got, sizeof(R)), 0) << line << "\n" << firstDifference(want, *got);
      }
    }
    EXPECT_EQ(spi.totalCount(), calls);
  }

  CSessionHandle session;
  RecordingSpi spi;
  CRecvTask task{&session};
};

}  // namespace line_test
