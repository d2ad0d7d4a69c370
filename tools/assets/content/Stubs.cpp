/*
 * Empty writers: each returns at once without touching the pack.
 */
#include "content/Content.h"

namespace assets {
void writeInterface(Pack&) {}
void writeEffects(Pack&) {}
void writeLevels(Pack&) {}
void writeCars(Pack&) {}
void writePrizeScreens(Pack&) {}
}  // namespace assets
