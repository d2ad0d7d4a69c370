#include "content/Content.h"

namespace assets {

void writeCars(Pack&) {}
void writePrizeScreens(Pack&) {}
}  // namespace assets
