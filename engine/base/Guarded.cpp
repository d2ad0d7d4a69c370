/*
 * Turns a caught exception into one warning line.
 */
#include "engine/base/Guarded.h"

#include <stdexcept>

#include "engine/base/Log.h"

namespace engine {

void logEscapedException(const char* tag, const char* what, std::exception_ptr error) noexcept {
  try {
    // Rethrowing lets the handlers below sort it by type; the pointer must not be null.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    warnf(tag, "%s threw: %s", what, e.what());
  } catch (...) {
    warnf(tag, "%s threw an exception of unknown kind", what);
  }
}

}  // namespace engine
