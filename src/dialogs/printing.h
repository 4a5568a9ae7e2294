#pragma once
// The memory table printed on the line printer, two records to a line, sorted three ways.
#include <string>

#include "memfile/memory_file.h"
#include "screen/ui.h"

namespace paragon {

enum class PrintOrder { Channel, Frequency, Record };

struct PrintJob {
  std::string callSign;
  std::string dateText;  // day and month name; its first six characters are printed
  int year;
  PrinterOpener openPrinter;
};

// The bytes of the whole table in one order.
std::string printedTable(const ProgramForm& form, MemoryStore& s, PrintOrder order,
                         const PrintJob& job);
// Asks for the order (where the form asks), then prints the table line by line.
void printTables(Ui& ui, MemoryStore& s, bool verify, const PrintJob& job);

}  // namespace paragon
