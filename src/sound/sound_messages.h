// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The one line the music set-up prints for a failed driver or module load.
#include <string>

namespace vantrel {

std::string driverMessage(int driverCode);
std::string moduleMessage(int moduleCode);

}  // namespace vantrel
