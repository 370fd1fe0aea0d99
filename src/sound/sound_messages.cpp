// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/sound_messages.h"

namespace vantrel {

// Turns the error code of a driver or module load into the text to print, from two separate tables
// because a number means different things in each: 4 is an unsupported DMA channel for a driver,
// but lack of memory for a module.
std::string driverMessage(int driverCode) {
  switch (driverCode) {
    case 1: return "Base I/O address autodetection failure";
    case 2: return "IRQ level autodetection failure";
    case 3: return "DMA channel autodetection failure";
    case 4: return "DMA channel not supported";
    case 6: return "Sound device does not respond";
    case 7: return "Memory control blocks destroyed";
    case 8: return "Insufficient memory for mixing buffers";
    case 9: return "Insufficient memory for MSE file";
    case 10: return "MSE has invalid identification string (corrupt/non-existant)";
    case 11: return "MSE disk read failure";
    case 12: return "MVSOUND.SYS not loaded (required for PAS use)";
    // Codes with no text, such as 5, end here and keep their number.
    default: return "Unknown error on MSE startup " + std::to_string(driverCode);
  }
}

// Code 0 means success and would print as unknown, so call this only after a failure.
std::string moduleMessage(int moduleCode) {
  switch (moduleCode) {
    case 1: return "Module is corrupt";
    case 2: return "Could not autodetect module type";
    case 3: return "Bad format ID";
    case 4: return "Out of memory";
    case 5: return "Cannot unpack samples";
    case 6: return "AdLib samples not supported";
    default: return "Unknown Load Error: " + std::to_string(moduleCode);
  }
}

}  // namespace vantrel
