#include "platform/fault.h"

#include <string.h>

#include <array>
#include <cerrno>
#include <utility>

namespace paragon {
namespace {

struct Entry {
  int code;
  std::string_view message;
};

constexpr std::array<Entry, 24> kMessages{{
    {errc::kIllegalFunctionCall, "illegal function call"},
    {errc::kTypeMismatch, "type mismatch"},
    {errc::kDeviceTimeout, "device timeout"},
    {errc::kDeviceFault, "device fault"},
    {errc::kOutOfPaper, "out of paper"},
    {errc::kInternalError, "internal error"},
    {errc::kBadFileNameOrNumber, "bad file name or number"},
    {errc::kFileNotFound, "file not found"},
    {errc::kBadFileMode, "bad file mode"},
    {errc::kFileAlreadyOpen, "file already open"},
    {errc::kDeviceIoError, "device I/O error"},
    {errc::kFileAlreadyExists, "file already exists"},
    {errc::kDiskFull, "disk full"},
    {errc::kInputPastEnd, "input past end of file"},
    {errc::kBadRecordNumber, "bad record number"},
    {errc::kBadFileName, "bad file name"},
    {errc::kTooManyFiles, "too many files"},
    {errc::kDeviceUnavailable, "device unavailable"},
    {errc::kCommBufferOverflow, "communication-buffer overflow"},
    {errc::kPermissionDenied, "permission denied"},
    {errc::kDiskNotReady, "disk not ready"},
    {errc::kDiskMediaError, "disk-media error"},
    {errc::kPathAccessError, "path/file access error"},
    {errc::kPathNotFound, "path not found"},
}};

std::string describe(int code, const std::string& subject, const std::string& hint) {
  std::string text = subject.empty() ? std::string(errorMessage(code))
                                     : subject + ": " + std::string(errorMessage(code));
  if (!hint.empty()) text += " (" + hint + ")";
  return text;
}

}  // namespace

std::string_view errorMessage(int code) {
  for (const auto& e : kMessages)
    if (e.code == code) return e.message;
  return "internal error";
}

Fault::Fault(int code, std::string subject, std::string hint)
    : std::runtime_error(describe(code, subject, hint)),
      code_(code),
      subject_(std::move(subject)),
      hint_(std::move(hint)) {}

int errnoToCode(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return errc::kDiskFull;
    case ENOENT: return errc::kFileNotFound;
    case ENOTDIR: return errc::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return errc::kPermissionDenied;
    case EISDIR: return errc::kPathAccessError;
    case ENODEV:
    case ENXIO: return errc::kDeviceUnavailable;
    case EBUSY: return errc::kFileAlreadyOpen;
    case EMFILE:
    case ENFILE: return errc::kTooManyFiles;
    case ENAMETOOLONG:
    case EINVAL: return errc::kBadFileName;
    case ETIMEDOUT:
    case EAGAIN: return errc::kDeviceTimeout;
    case EPIPE: return errc::kDeviceFault;
    case EIO:
    case ENOTTY:
    default: return errc::kDeviceIoError;
  }
}

void throwErrno(int err, const std::string& subject, std::string hint) {
  throw Fault(errnoToCode(err), subject, std::move(hint));
}

std::string systemMessage(int err) {
  char buf[256];
  // The GNU strerror_r gives its text, in buf or a static string, instead of filling buf.
  return strerror_r(err, buf, sizeof buf);
}

}  // namespace paragon
