#pragma once

#include <cstddef>
#include <string>

namespace korva_sim {

// Cuts a byte stream into "\r\n"-terminated lines, whatever the chunk boundaries
// (a "\r" at the end of one chunk and the "\n" at the start of the next included).
// Memory stays bounded: an unterminated run longer than the limit is delivered in
// pieces of the limit's length, so a misbehaving client cannot grow the buffer.
class LineSplitter {
 public:
  // Far above any line the library writes (its longest lines stay near 2 KiB).
  static constexpr std::size_t kDefaultMaxLineBytes = 64 * 1024;

  explicit LineSplitter(std::size_t maxLineBytes = kDefaultMaxLineBytes) : maxLineBytes_(maxLineBytes) {}

  // Appends one chunk; onLine(std::string line) receives each complete line
  // without its "\r\n", in stream order.
  template <class OnLine>
  void feed(const char* data, std::size_t size, OnLine&& onLine) {
    // A "\r" kept from the previous chunk may pair with a "\n" at this chunk's start.
    std::size_t searchFrom = pending_.empty() ? 0 : pending_.size() - 1;
    pending_.append(data, size);
    std::size_t lineStart = 0;
    for (;;) {
      const std::size_t cr = pending_.find("\r\n", searchFrom);
      if (cr == std::string::npos) break;
      onLine(pending_.substr(lineStart, cr - lineStart));
      lineStart = cr + 2;
      searchFrom = lineStart;
    }
    pending_.erase(0, lineStart);
    while (pending_.size() > maxLineBytes_) {
      onLine(pending_.substr(0, maxLineBytes_));
      pending_.erase(0, maxLineBytes_);
    }
  }

  // Bytes of the unfinished line kept for the next chunk.
  std::size_t pendingBytes() const { return pending_.size(); }

  void reset() { pending_.clear(); }

 private:
  std::size_t maxLineBytes_;
  std::string pending_;
};

}  // namespace korva_sim
