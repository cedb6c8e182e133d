#pragma once

// An API object whose request methods reach a fake port: no session, socket or thread
// behind it, so a request costs no more than its checks.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "requests/api_ex.h"
#include "support/fake_port.h"

namespace korva_test {

class PortApi {
 public:
  PortApi() { api.port_ = &port; }
  PortApi(const PortApi&) = delete;
  PortApi& operator=(const PortApi&) = delete;

  // The local lines queued so far, in order and without their "\r\n"; the port keeps
  // none afterwards.
  std::vector<std::string> takeLines() {
    std::vector<std::string> lines;
    for (std::string& line : port.queued) {
      if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0) line.resize(line.size() - 2);
      lines.push_back(std::move(line));
    }
    port.queued.clear();
    return lines;
  }

  // The one queued line, or "" when none was queued (and a failure when more were).
  std::string takeLine() {
    const std::vector<std::string> lines = takeLines();
    if (lines.size() > 1) ADD_FAILURE() << "more than one line queued, first: " << lines.front();
    return lines.empty() ? std::string() : lines.front();
  }

  FakePort port;
  CKORVATraderApiEx api;
};

}  // namespace korva_test
