#include "radio/radio_link.h"

#include "foundations/pause.h"
#include "platform/fault.h"
#include "platform/terminal_guard.h"

namespace paragon {
namespace {

// After a reply went missing, the rest of it may still be on its way: wait for the line to
// stay quiet this long (at most kDrainLimit in all) before the next request.
constexpr double kQuietSeconds = 0.1;
constexpr int kDrainLimit = 64;

void requireOpen(const RadioLink& link) {
  if (!link.port)
    throw Fault(errc::kBadFileNameOrNumber, link.device, "the radio link is not open");
}

}  // namespace

void openRadioLink(RadioLink& link, const SerialOpener& open, std::string device) {
  link.port.reset();
  link.device = std::move(device);
  link.port = open();
  link.resyncNeeded = false;
}

void closeRadioLink(RadioLink& link) { link.port.reset(); }

bool radioLinkOpen(const RadioLink& link) { return link.port != nullptr; }

void sendRaw(RadioLink& link, char c) {
  requireOpen(link);
  const char line[2] = {c, '\r'};
  link.port->write(std::string_view(line, 2));
}

void sendLineEnd(RadioLink& link) {
  requireOpen(link);
  link.port->write("\r");
}

void pauseAfterKey(RadioLink& link) {
  if (!link.clock || !link.keyDelay) return;
  if (link.beforePause) link.beforePause();
  waitSeconds(*link.clock, *link.keyDelay);
}

void sendKey(RadioLink& link, char c) {
  sendRaw(link, c);
  pauseAfterKey(link);
}

void sendSequence(RadioLink& link, std::string_view chars) {
  const StopDeferred typing;  // a sequence is one command: typed whole
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (i + 1 < chars.size())
      sendKey(link, chars[i]);
    else
      sendRaw(link, chars[i]);
  }
}

std::uint8_t readByte(RadioLink& link) {
  requireOpen(link);
  const auto b = link.port->readByte(kReplyTimeoutSeconds);
  if (!b) {
    link.resyncNeeded = true;
    throw Fault(errc::kDeviceTimeout, link.device,
                "the radio does not answer: is it switched on and connected?");
  }
  return *b;
}

void discardStaleInput(RadioLink& link) {
  requireOpen(link);
  if (!link.resyncNeeded) return;
  link.resyncNeeded = false;
  link.port->discardInput();
  for (int i = 0; i < kDrainLimit && link.port->readByte(kQuietSeconds); ++i) {
  }
}

char letterKey(char ch) {
  if (ch >= '0' && ch <= '9') return ch;
  if (ch >= 'A' && ch <= 'Z') return letterKeyTable[static_cast<std::size_t>(ch - 'A')];
  return 'G';
}

}  // namespace paragon
