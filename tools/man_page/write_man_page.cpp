// SPDX-License-Identifier: GPL-2.0-or-later
// Writes the manual page: vantrel-man-page VERSION FILE
#include <fstream>
#include <iostream>

#include "man_page/man_page.h"

// Builds the page for the given version and saves it, with status 2 for a wrong argument count.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: vantrel-man-page VERSION FILE\n";
    return 2;
  }
  std::ofstream out(argv[2], std::ios::trunc);
  out << vantrel::manPage(argv[1]);
  // Closing flushes, so the test below also sees late write errors.
  out.close();
  if (!out) {
    std::cerr << "vantrel-man-page: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
