/*
 * Counts the frames of a car model's part sheets, draws a combination of part indices that the
 * model's prize file does not hold yet, and turns it into an entry for that file. countParts and
 * readPrizeFile supply the two inputs; drawNewVariant compares its draws with the stored keys, and
 * entryFor names the frames. The class keeps no state of its own, so the caller carries counts and
 * entries from step to step, sets the new entry in the map and passes the whole map to
 * writePrizeFile.
 */
#include "prizes/PrizeDraw.h"

#include <set>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/StringFormat.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "prizes/CarModelClass.h"

namespace {

constexpr const char* kTag = "PrizeDraw";

// Counts the entries of the sheet's "frames" dictionary, so the number of pictures is known from
// the plist alone, without loading the texture.
int framesIn(const std::string& sheet) {
  return static_cast<int>(
      engine::FileUtils::getInstance()->getValueMapFromFile(sheet).at("frames").asValueMap().size());
}

// Keys of equal integer value collapse into one element, which lets firstFreeVariant test each
// candidate by lookup instead of walking the map as isStored does.
std::set<long long> storedValues(const engine::ValueMap& stored) {
  std::set<long long> values;
  for (const auto& [code, entry] : stored) values.insert(PrizeDraw::codeValue(code));
  return values;
}

}  // namespace

std::string PrizeDraw::Variant::code() const {
  return engine::formatString("%i%i%i%i", body, hood, door, wheel);
}

// The wheel needs two frames because index 0 is left out: with a single frame drawVariant would
// take a remainder by wheel - 1 = 0.
bool PrizeDraw::PartCounts::usable(bool hasHood) const {
  return body > 0 && door > 0 && (!hasHood || hood > 0) && wheel > 1;
}

PrizeDraw::NumberSource PrizeDraw::standardSequence() {
  return [] { return static_cast<long>(engine::standardRandom()); };
}

// --- Files -------------------------------------------------------------------------------------

std::string PrizeDraw::prizeFilePath(const std::string& model) {
  return engine::FileUtils::getInstance()->getWritablePath() +
         engine::formatString("%s_prizeDictionary.plist", model.c_str());
}

PrizeDraw::PrizeFile PrizeDraw::readPrizeFile(const std::string& model) {
  PrizeFile file;
  std::string path = prizeFilePath(model);
  if (!engine::FileUtils::getInstance()->isFileExist(path)) return file;
  engine::Value content = engine::Plist::readValue(path);
  if (content.getType() != engine::Value::Type::Map) {
    engine::warnf(kTag, "the prize file %s cannot be read; it is kept as it is", path.c_str());
    // The entries stay empty here although a file exists, so a caller must check this flag before
    // writing; writePrizeFile itself does not look at it.
    file.writable = false;
    return file;
  }
  file.entries = content.asValueMap();
  return file;
}

bool PrizeDraw::writePrizeFile(const std::string& model, const engine::ValueMap& entries) {
  std::string path = prizeFilePath(model);
  if (engine::Plist::writeMap(entries, path)) return true;
  engine::logf(kTag, "the prize could not be stored in %s", path.c_str());
  return false;
}

// --- Codes ---------------------------------------------------------------------------------------

long long PrizeDraw::codeValue(const std::string& code) {
  return engine::Value(code).asInt64();
}

bool PrizeDraw::isStored(const engine::ValueMap& stored, const std::string& code) {
  const long long value = codeValue(code);
  for (const auto& [storedCode, entry] : stored) {
    if (codeValue(storedCode) == value) return true;
  }
  return false;
}

PrizeDraw::PartCounts PrizeDraw::countParts(const std::string& model) {
  PartCounts parts;
  // A part for which the model has no sheet keeps its count of 0, which is how a missing hood
  // reaches the draw.
  for (const CarModelClass::Sheet& sheet : CarModelClass::bigSheets(model)) {
    int frames = framesIn(sheet.plist);
    switch (sheet.part) {
      case CarModelClass::SheetBody:
        parts.body = frames;
        break;
      case CarModelClass::SheetDoor:
        parts.door = frames;
        break;
      case CarModelClass::SheetHood:
        parts.hood = frames;
        break;
      case CarModelClass::SheetWheel:
        parts.wheel = frames;
        break;
    }
  }
  return parts;
}

bool PrizeDraw::hasFreeVariant(const PartCounts& parts, const engine::ValueMap& stored) {
  return firstFreeVariant(parts, stored).has_value();
}

std::optional<PrizeDraw::Variant> PrizeDraw::firstFreeVariant(const PartCounts& parts,
                                                              const engine::ValueMap& stored) {
  if (parts.body <= 0 || parts.door <= 0 || parts.wheel <= 1) return std::nullopt;
  const std::set<long long> taken = storedValues(stored);
  // A model without a hood still needs one pass of the hood loop, with index 0, the same index
  // drawVariant gives it.
  const int hoods = parts.hood > 0 ? parts.hood : 1;
  Variant v;
  for (v.body = 0; v.body < parts.body; ++v.body) {
    for (v.hood = 0; v.hood < hoods; ++v.hood) {
      for (v.door = 0; v.door < parts.door; ++v.door) {
        // The wheel runs fastest: with 2 doors and 3 wheel frames the codes are tried as 0001,
        // 0002, 0011, 0012.
        for (v.wheel = 1; v.wheel < parts.wheel; ++v.wheel) {
          if (!taken.count(codeValue(v.code()))) return v;
        }
      }
    }
  }
  return std::nullopt;
}

// --- Drawing --------------------------------------------------------------------------------------

PrizeDraw::Variant PrizeDraw::drawVariant(const PartCounts& parts, const NumberSource& next) {
  Variant v;
  // The parts take their numbers from the sequence in this order, and a missing hood takes none,
  // so moving a line changes which car a given sequence yields.
  v.body = static_cast<int>(next() % parts.body);
  v.door = static_cast<int>(next() % parts.door);
  v.hood = parts.hood > 0 ? static_cast<int>(next() % parts.hood) : 0;
  // With 5 wheel frames and the number 7, 7 % 4 is 3 and the wheel becomes 4; the range is 1 to 4.
  v.wheel = static_cast<int>(next() % (parts.wheel - 1)) + 1;
  return v;
}

std::optional<PrizeDraw::Variant> PrizeDraw::drawNewVariant(const PartCounts& parts,
                                                            const engine::ValueMap& stored,
                                                            const NumberSource& next) {
  // This check also guards what follows: it fails on counts that would make drawVariant divide by
  // zero, and when it passes, the fallback below has a free variant to find.
  if (!hasFreeVariant(parts, stored)) return std::nullopt;
  Variant v = drawVariant(parts, next);
  long long value = codeValue(v.code());
  int redraws = 0;
  for (auto it = stored.begin(); it != stored.end();) {
    if (codeValue(it->first) != value) {
      ++it;
      continue;
    }
    if (++redraws > kMaxRedraws) return firstFreeVariant(parts, stored);
    v = drawVariant(parts, next);
    value = codeValue(v.code());
    // Keys already passed were compared with the previous code only, so the walk starts over;
    // reaching the end means that no stored key equals v.
    it = stored.begin();
  }
  return v;
}

engine::ValueMap PrizeDraw::entryFor(const std::string& model, const Variant& variant, float frontScale,
                                     float backScale, std::int64_t winDate) {
  engine::ValueMap entry;
  entry.set("body", bodyFrame(model, variant.body));
  if (CarModelClass::hasHood(model)) entry.set("hood", hoodFrame(model, variant.hood));
  entry.set("door", doorFrame(model, variant.door));
  entry.set("wheel", wheelFrame(variant.wheel));
  entry.set("frontWS", engine::formatString("%f", frontScale));
  entry.set("backWS", engine::formatString("%f", backScale));
  entry.set("winDate", engine::formatString("%lu", static_cast<unsigned long>(winDate)));
  return entry;
}

std::string PrizeDraw::bodyFrame(const std::string& model, int index) {
  return engine::formatString("%s_body%i.png", model.c_str(), index);
}

std::string PrizeDraw::doorFrame(const std::string& model, int index) {
  return engine::formatString("%s_door%i.png", model.c_str(), index);
}

std::string PrizeDraw::hoodFrame(const std::string& model, int index) {
  return engine::formatString("%s_hood%i.png", model.c_str(), index);
}

std::string PrizeDraw::wheelFrame(int index) {
  return engine::formatString("wheel%i.png", index);
}
