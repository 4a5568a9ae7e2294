#pragma once
// How every radio program opens the radio: the serial port named by PARAGON_PORT, traced when
// PARAGON_TRACE names a file.
#include <memory>
#include <string>

#include "platform/interfaces.h"
#include "platform/serial_trace.h"

namespace paragon {

// Opens the radio's serial port at `path`, traced when there is a trace file.
SerialOpener radioOpener(std::string path, std::shared_ptr<TraceFile> trace);

}  // namespace paragon
