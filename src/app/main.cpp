// zdl2tiff: placeholder entry until the driver lands.
#include <cstdio>
int main() {
  std::puts("");
  std::puts("zdl2tiff v2.0");
  return 0;
}
