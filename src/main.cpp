// vellix: the disk catalogue. Start-up comes with the application core.
#include <cstdio>

int main() {
  std::puts("vellix");
  return 0;
}
