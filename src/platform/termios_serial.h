#pragma once
#include <string>

#include "platform/interfaces.h"
#include "platform/owned_fd.h"

namespace paragon {

// The radio's serial port: the device named by PARAGON_PORT, /dev/ttyS0 when it is not set.
std::string radioPortPath();

// A serial device opened raw at 1200 baud, 8N1, no handshake, RTS dropped, and held
// exclusively so that a second program cannot talk over this one.
class TermiosSerialPort : public SerialPort {
 public:
  explicit TermiosSerialPort(std::string path);
  ~TermiosSerialPort() override;
  TermiosSerialPort(const TermiosSerialPort&) = delete;
  TermiosSerialPort& operator=(const TermiosSerialPort&) = delete;

  void write(std::string_view bytes) override;
  std::optional<std::uint8_t> readByte(double timeoutSeconds) override;
  void discardInput() override;

 private:
  [[noreturn]] void lineFailed(int err);
  std::string path_;
  OwnedFd fd_;
};

}  // namespace paragon
