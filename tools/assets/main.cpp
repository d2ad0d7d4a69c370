// Writes the sample asset pack: mossberry_assets OUTPUT_DIR
//
// The pack is built in OUTPUT_DIR.partial and moved into place only when every file is written,
// so a failed run never leaves half a pack where the game looks for one.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "Pack.h"
#include "content/Content.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
    return 2;
  }
  std::filesystem::path target = argv[1];
  std::filesystem::path partial = target;
  partial += ".partial";
  try {
    std::filesystem::remove_all(partial);
    assets::Pack pack(partial);
    assets::writeWholePack(pack);
    pack.text(".generated", "");
    std::filesystem::remove_all(target);
    std::filesystem::rename(partial, target);
    std::printf("asset pack: %zu files in %s\n", pack.written().size(), target.c_str());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "mossberry_assets: %s\n", error.what());
    return 1;
  }
  return 0;
}
