// Interim entry: the title lines on the text screen, faded out.
#include <cstdio>
int main() { return 0; }
