// Prints the descriptors it was started with, one a line, leaving out the one it reads the
// list through.

#include <cstdio>
#include <cstdlib>

#include <dirent.h>

int main() {
  DIR* folder = opendir("/proc/self/fd");
  if (folder == nullptr) return 1;
  const int own = dirfd(folder);
  while (const dirent* entry = readdir(folder)) {
    if (entry->d_name[0] == '.') continue;
    if (std::atoi(entry->d_name) == own) continue;
    std::printf("%s\n", entry->d_name);
  }
  closedir(folder);
  return 0;
}
