#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

// Cuts the front's byte stream into "\r\n"-terminated lines. Fed one received chunk
// at a time; each complete line goes to the sink NUL-terminated and without its "\r\n".
// An unfinished tail is kept whole up to kMaxLineLength; a longer line is dropped up to
// its "\r\n" and reported, never delivered cut. The tail belongs to the connection it
// was read from: bytes of two connections are never joined into one line.
class LineFramer {
 public:
  // Far above the longest line of the protocol (bill lines pass 1024 characters).
  static constexpr std::size_t kMaxLineLength = 64 * 1024;

  LineFramer() : carry_(new char[kMaxLineLength + 2]) {}

  // Feeds one writable chunk read from `connection`; lines inside it are terminated in
  // place. An unfinished line of another connection is dropped first: that connection
  // was given up or lost, and its line will never end.
  // onLine(const char* line, int len) gets every complete line;
  // onOverlong(std::size_t length) is told once per dropped overlong line.
  template <class OnLine, class OnOverlong>
  void feed(std::uint64_t connection, char* data, std::size_t len, OnLine&& onLine, OnOverlong&& onOverlong) {
    if (connection != connection_) {
      reset();
      connection_ = connection;
    }
    std::size_t pos = 0;
    if (lineOpen()) pos = continueOpenLine(data, len, onLine, onOverlong);
    char* const end = data + len;
    char* cursor = data + pos;
    if (cursor >= end) return;
    while (char* lineEnd = findLineEnd(cursor, end)) {
      *lineEnd = '\0';
      onLine(static_cast<const char*>(cursor), static_cast<int>(lineEnd - cursor));
      cursor = lineEnd + 2;
    }
    keepTail(cursor, static_cast<std::size_t>(end - cursor), onOverlong);
  }

  bool lineOpen() const { return carryLen_ > 0 || discarding_; }

 private:
  // Forgets any unfinished line, so that the next chunk starts a fresh one.
  void reset() {
    carryLen_ = 0;
    discarding_ = false;
    discardEndsWithCr_ = false;
  }

  static char* findLineEnd(char* from, char* end) {
    while (from + 1 < end) {
      auto* cr = static_cast<char*>(std::memchr(from, '\r', static_cast<std::size_t>(end - from - 1)));
      if (cr == nullptr) return nullptr;
      if (cr[1] == '\n') return cr;
      from = cr + 1;
    }
    return nullptr;
  }

  bool openLineEndsWithCr() const { return discarding_ ? discardEndsWithCr_ : carry_[carryLen_ - 1] == '\r'; }

  // Completes the line begun in an earlier chunk; returns the bytes of `data` it used.
  template <class OnLine, class OnOverlong>
  std::size_t continueOpenLine(char* data, std::size_t len, OnLine& onLine, OnOverlong& onOverlong) {
    std::size_t bodyLen = 0;
    std::size_t used = 1;
    if (len > 0 && data[0] == '\n' && openLineEndsWithCr()) {
      if (!discarding_) --carryLen_;  // the '\r' of the split "\r\n"
    } else {
      char* lineEnd = findLineEnd(data, data + len);
      if (lineEnd == nullptr) {
        keepTail(data, len, onOverlong);
        return len;
      }
      bodyLen = static_cast<std::size_t>(lineEnd - data);
      used = bodyLen + 2;
    }
    if (discarding_) {
      reset();
      return used;
    }
    if (carryLen_ + bodyLen > kMaxLineLength) {
      onOverlong(carryLen_ + bodyLen);
      reset();
      return used;
    }
    std::memcpy(carry_.get() + carryLen_, data, bodyLen);
    const int lineLen = static_cast<int>(carryLen_ + bodyLen);
    carry_[lineLen] = '\0';
    carryLen_ = 0;
    onLine(static_cast<const char*>(carry_.get()), lineLen);
    return used;
  }

  // Keeps the unfinished end of a chunk for the next one.
  template <class OnOverlong>
  void keepTail(const char* tail, std::size_t len, OnOverlong& onOverlong) {
    if (len == 0) return;
    if (!discarding_ && carryLen_ + len > kMaxLineLength + 1) {  // +1: a trailing '\r'
      onOverlong(carryLen_ + len);
      carryLen_ = 0;
      discarding_ = true;
    }
    if (discarding_) {
      discardEndsWithCr_ = tail[len - 1] == '\r';
      return;
    }
    std::memcpy(carry_.get() + carryLen_, tail, len);
    carryLen_ += len;
  }

  std::unique_ptr<char[]> carry_;
  std::size_t carryLen_ = 0;
  std::uint64_t connection_ = 0;    // the connection the unfinished line was read from
  bool discarding_ = false;         // inside an overlong line: skip to its "\r\n"
  bool discardEndsWithCr_ = false;  // the skipped bytes so far end with '\r'
};
