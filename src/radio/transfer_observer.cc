/*
 * Reads the radio's status and passes on its notice unless empty.
 */
#include "radio/transfer_observer.h"

namespace paragon {

void TransferObserver::readStatus(RadioSession& s) {
  if (const std::string notice = readRadioStatus(s); !notice.empty()) lineNotice(notice);
}

}  // namespace paragon
