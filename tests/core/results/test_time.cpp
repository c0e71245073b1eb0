#include "test_time.h"

#include <stdlib.h>

#include <ctime>

namespace {

// Before main: every test of this program sees UTC as the local time.
const bool kUtc = [] {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  return true;
}();

}  // namespace
