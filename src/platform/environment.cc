#include "platform/environment.h"

#include <clocale>
#include <cstdlib>

namespace paragon {

const char* environmentValue(const char* name) {
  // getenv races only with a change of the environment, which nothing in the suite makes.
  return std::getenv(name);  // NOLINT(concurrency-mt-unsafe)
}

void useEnvironmentLocale() {
  // Called before the network server's thread, the only other thread, is started.
  std::setlocale(LC_ALL, "");  // NOLINT(concurrency-mt-unsafe)
}

}  // namespace paragon
