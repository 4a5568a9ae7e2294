#pragma once
// What a transfer tells the program that runs it, and what it asks of it: a save, a load, an
// erase, a verify and an update step through the channels below any screen, and report what
// happened to an observer, which a program with a screen draws and a server may pass on. A
// stop is asked of the observer between two channels or records, never read from keys here.
#include <string>

#include "memfile/memory.h"
#include "radio/radio_session.h"

namespace paragon {

// What a transfer steps through, and what the operator's stop waits for the end of.
enum class TransferUnit { Channel, Record };

// A record that was not typed or compared, and why.
struct RecordRefused {
  int number = 0;  // its place in the file
  std::string reason;
};

class TransferObserver {
 public:
  TransferObserver() = default;
  TransferObserver(const TransferObserver&) = delete;
  TransferObserver& operator=(const TransferObserver&) = delete;
  virtual ~TransferObserver() = default;

  // A status has been read and decoded into the session: the program shows it, with what the
  // line had to tell (`lineNotice`, often nothing).
  virtual void statusRead(const std::string& lineNotice) { (void)lineNotice; }
  // Between two channels or records: true stops the transfer before the next one.
  virtual bool stopAsked(TransferUnit unit) {
    (void)unit;
    return false;
  }
  // The radio is ready for the first channel or record (the load has selected the tag display).
  virtual void transferBegun() {}
  // A save or an erase begins channel `channel`; the rest takes about `secondsLeft`.
  virtual void channelBegun(int channel, double secondsLeft) { (void)channel, (void)secondsLeft; }
  // A save has read a channel: `inUse` when it holds a memory, whose record is written next.
  virtual void channelRead(int channel, bool inUse) { (void)channel, (void)inUse; }
  // Before a load changes the radio, the channel of the `number`th of `total` records is read
  // for the snapshot; the rest, the load with it, takes about `secondsLeft`.
  virtual void snapshotBegun(int number, int total, double secondsLeft) {
    (void)number, (void)total, (void)secondsLeft;
  }
  // A load, a verify or an update begins record or channel `number` of `total`.
  virtual void recordBegun(int number, int total, double secondsLeft) {
    (void)number, (void)total, (void)secondsLeft;
  }
  // A load types the memory of record `number`.
  virtual void storeBegun(int number, const Memory& m) { (void)number, (void)m; }
  // An update's check found `channels` channels that differ from the file: true sends them, false
  // ends the update with nothing sent.
  virtual bool sendAgreed(int channels) {
    (void)channels;
    return true;
  }
  // An erase has sent its last channel; a status may follow, showing the radio as it is left.
  virtual void lastStepDone() {}
};

}  // namespace paragon
