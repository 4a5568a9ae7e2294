#pragma once
// Every device and file failure carries one of the DOS error numbers; the programs' error
// handlers sort them into device errors, the start-over error and fatal ones.
#include <stdexcept>
#include <string>
#include <string_view>

namespace paragon {

namespace errc {
inline constexpr int kIllegalFunctionCall = 5;
inline constexpr int kTypeMismatch = 13;
inline constexpr int kDeviceTimeout = 24;
inline constexpr int kDeviceFault = 25;
inline constexpr int kOutOfPaper = 27;
inline constexpr int kInternalError = 51;
inline constexpr int kBadFileNameOrNumber = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kBadFileMode = 54;
inline constexpr int kFileAlreadyOpen = 55;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kFileAlreadyExists = 58;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kBadRecordNumber = 63;
inline constexpr int kBadFileName = 64;
inline constexpr int kTooManyFiles = 67;
inline constexpr int kDeviceUnavailable = 68;
inline constexpr int kCommBufferOverflow = 69;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kDiskNotReady = 71;
inline constexpr int kDiskMediaError = 72;
inline constexpr int kPathAccessError = 75;
inline constexpr int kPathNotFound = 76;
}  // namespace errc

// The standard message of an error number ("device timeout", "disk full", ...).
std::string_view errorMessage(int code);

// A failure with its error number, the device or file it concerns, and an optional hint that
// tells the operator what to do about it.
class Fault : public std::runtime_error {
 public:
  Fault(int code, std::string subject, std::string hint = {});
  int code() const { return code_; }
  const std::string& subject() const { return subject_; }
  const std::string& hint() const { return hint_; }

 private:
  int code_;
  std::string subject_;
  std::string hint_;
};

// The error number of an errno value met while working on a file or device.
int errnoToCode(int err);
// The system's words for an errno value ("No such file or directory"); safe on any thread.
std::string systemMessage(int err);

// Throws the Fault of errno `err` for `subject`.
[[noreturn]] void throwErrno(int err, const std::string& subject, std::string hint = {});

}  // namespace paragon
