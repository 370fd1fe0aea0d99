// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Waiting for a child process without missing a stop signal, and ending
// one for good.
#include <sys/types.h>

#include <chrono>
#include <optional>

namespace vantrel {

// Waits for a child to end, looking for a stop signal every few
// milliseconds (throws ProgramEnd). Returns waitpid's status (-1 when it
// cannot be waited for), or nothing when `limit` passed first; the child
// then still runs.
std::optional<int> waitForChild(pid_t pid, std::optional<std::chrono::milliseconds> limit = std::nullopt);

// Ends a child for good: SIGTERM, then SIGKILL after `grace`, and reaps it.
void endChild(pid_t pid, std::chrono::milliseconds grace);

}  // namespace vantrel
