/*
 * Turns SIGINT and SIGTERM into a flag that the handler sets and frame() polls, so the exception
 * is thrown from ordinary code, not a handler.
 */
#include "host/capture/interrupt_stop.h"

#include <atomic>
#include <csignal>

#include "host/program_end.h"

namespace vantrel {
namespace {

std::atomic<bool> interrupted{false};

extern "C" void noteInterrupt(int) { interrupted.store(true); }

}  // namespace

InterruptStop::InterruptStop() {
  std::signal(SIGINT, noteInterrupt);
  std::signal(SIGTERM, noteInterrupt);
}

void InterruptStop::frame(int64_t, const Frame&) {
  if (interrupted.load()) throw ProgramEnd{130, "interrupted"};
}

}  // namespace vantrel
