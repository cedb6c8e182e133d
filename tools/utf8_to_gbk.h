#pragma once

// UTF-8 to GBK through iconv, for the build-time tools that read the error table: the
// table holds its Chinese texts in UTF-8 and the library carries them in GBK.
#include <iconv.h>

#include <cstddef>
#include <optional>
#include <string>

class Utf8ToGbk {
 public:
  Utf8ToGbk() : cd_(iconv_open("GBK", "UTF-8")) {}
  ~Utf8ToGbk() {
    if (ready()) {
      iconv_close(cd_);
    }
  }
  Utf8ToGbk(const Utf8ToGbk&) = delete;
  Utf8ToGbk& operator=(const Utf8ToGbk&) = delete;

  bool ready() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Empty when a character has no GBK form.
  std::optional<std::string> convert(const std::string& utf8) {
    // A GBK character never takes more bytes than its UTF-8 form.
    std::string gbk(utf8.size(), '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* out = gbk.data();
    std::size_t outLeft = gbk.size();
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd_, &in, &inLeft, &out, &outLeft) == kIconvFailed) {
      return std::nullopt;
    }
    gbk.resize(gbk.size() - outLeft);
    return gbk;
  }

 private:
  static constexpr std::size_t kIconvFailed = static_cast<std::size_t>(-1);
  iconv_t cd_;
};
