// The floor of a scene rewrite: a bare gzread/gzwrite copy in 100 KiB chunks at zlib's default level.
#include <cstdio>

#include <zlib.h>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s IN.gz OUT.gz\n", argv[0]);
    return 2;
  }
  gzFile in = gzopen(argv[1], "rb");
  gzFile out = gzopen(argv[2], "wb");
  if (in == nullptr || out == nullptr) {
    std::fprintf(stderr, "%s: cannot open the files\n", argv[0]);
    return 1;
  }
  static char chunk[102400];
  int count = 0;
  bool written = true;
  while ((count = gzread(in, chunk, sizeof chunk)) > 0) {
    written = gzwrite(out, chunk, static_cast<unsigned>(count)) == count && written;
  }
  const bool read = count == 0 && gzclose(in) == Z_OK;
  written = gzclose(out) == Z_OK && written;
  return read && written ? 0 : 1;
}
