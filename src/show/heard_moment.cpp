// SPDX-License-Identifier: GPL-2.0-or-later
#include "show/heard_moment.h"

namespace vantrel {

int64_t heardMomentNs(const Host& host, Decides decides) {
  // ThisPicture belongs to a retrace already counted; NextPicture starts at the first one after
  // now.
  const int64_t seenFrom = decides == Decides::ThisPicture ? host.retraceCount() : nextRetraceAfter(host.nowNs());
  return midRetraceNs(seenFrom);
}

}  // namespace vantrel
