// A stand-in installer for the update tests: writes where it was started
// from, its file mode and its arguments, one a line, to $ZELMOR_RECORDER_OUT.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const char* out = std::getenv("ZELMOR_RECORDER_OUT");
  if (out == nullptr) return 2;
  struct stat st {};
  if (stat(argv[0], &st) != 0) return 3;
  // Written to a side file first, so the test never reads half a record.
  const std::string partial = std::string(out) + ".part";
  std::FILE* f = std::fopen(partial.c_str(), "w");
  if (f == nullptr) return 4;
  std::fprintf(f, "path=%s\nmode=%o\n", argv[0], static_cast<unsigned>(st.st_mode & 07777));
  for (int i = 1; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
  std::fclose(f);
  return std::rename(partial.c_str(), out) == 0 ? 0 : 5;
}
