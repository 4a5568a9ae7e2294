#pragma once
// A printer that keeps what it is sent in a text of the test's, and can fail as a print command
// that ends badly does.
#include <memory>
#include <string>

#include "platform/fault.h"
#include "platform/interfaces.h"

namespace paragon::testing {

class BufferPrinter : public Printer {
 public:
  BufferPrinter(std::string& out, const bool* failsOnClose = nullptr)
      : out_(out), failsOnClose_(failsOnClose) {}
  void write(std::string_view bytes) override { out_ += bytes; }
  void close() override {
    if (failsOnClose_ && *failsOnClose_)
      throw Fault(errc::kDeviceFault, "|lp", "the printer command ended with status 1");
  }

 private:
  std::string& out_;
  const bool* failsOnClose_;
};

// The printer opener of a program under test: every job appends to `out`.
inline PrinterOpener bufferPrinter(std::string& out, const bool* failsOnClose = nullptr) {
  return [&out, failsOnClose] { return std::make_unique<BufferPrinter>(out, failsOnClose); };
}

}  // namespace paragon::testing
