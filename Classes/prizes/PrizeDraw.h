#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/base/Value.h"

// The rules of the prize draw and of the prize files, apart from the gift-box scene that runs them.
//
// A prize is one variant of a model: a body, hood, door and wheel index. Its code is the four
// indices written one after another ("%i%i%i%i", hood before door), kept as text in the model's
// prize file "<writable>/<model>_prizeDictionary.plist". Codes are told apart by their integer
// value, so body 1 hood 11 and body 11 hood 1 (both "11101") count as one variant; the files
// already stored rely on this key format. The wheel of index 0 is never a prize.
//
//   PrizeDraw::PartCounts parts = PrizeDraw::countParts("policeCar");
//   engine::ValueMap stored = PrizeDraw::readPrizeFile("policeCar").entries;
//   if (auto variant = PrizeDraw::drawNewVariant(parts, stored, PrizeDraw::standardSequence()))
//     stored.set(variant->code(), PrizeDraw::entryFor("policeCar", *variant, 1, 1, now));
class PrizeDraw {
 public:
  // A source of the standard `rand` sequence's numbers (0 and up).
  using NumberSource = std::function<long()>;

  struct Variant {
    int body = 0;
    int hood = 0;
    int door = 0;
    int wheel = 0;
    std::string code() const;
  };

  // Frames in each of the model's big sheets ("motoCar": no hood, 0).
  struct PartCounts {
    int body = 0;
    int door = 0;
    int hood = 0;
    int wheel = 0;
    // Enough frames for a draw: a body, a door, a hood where the model has one, two wheels.
    bool usable(bool hasHood) const;
  };

  struct PrizeFile {
    engine::ValueMap entries;
    // False when the file exists but is no property-list dictionary: it is left as it is.
    bool writable = true;
  };

  // The game's standard `rand` sequence.
  static NumberSource standardSequence();

  // Past this many redraws the draw takes the first free variant instead of drawing on.
  static constexpr int kMaxRedraws = 10000;

  static std::string prizeFilePath(const std::string& model);
  // The model's prize file; no file is an empty collection.
  static PrizeFile readPrizeFile(const std::string& model);
  // Writes the whole collection atomically; false (and a log line) when it could not be written.
  static bool writePrizeFile(const std::string& model, const engine::ValueMap& entries);

  // The decimal value of the whole code ("0312" is 312).
  static long long codeValue(const std::string& code);
  // Whether a stored code has the same integer value.
  static bool isStored(const engine::ValueMap& stored, const std::string& code);
  static PartCounts countParts(const std::string& model);
  // Whether some variant of the model is not stored yet.
  static bool hasFreeVariant(const PartCounts& parts, const engine::ValueMap& stored);

  // One draw of the four indices from the sequence: body, door, hood, wheel (1 and up).
  static Variant drawVariant(const PartCounts& parts, const NumberSource& next);
  // Draws until the code is not stored: after each redraw the stored codes are walked again from
  // the first. Null when every variant is stored.
  static std::optional<Variant> drawNewVariant(const PartCounts& parts, const engine::ValueMap& stored,
                                               const NumberSource& next);

  // The entry of a won variant: frame names, wheel scales as "%f", the win time in seconds.
  static engine::ValueMap entryFor(const std::string& model, const Variant& variant, float frontScale,
                                   float backScale, std::int64_t winDate);
  static std::string bodyFrame(const std::string& model, int index);
  static std::string doorFrame(const std::string& model, int index);
  static std::string hoodFrame(const std::string& model, int index);
  static std::string wheelFrame(int index);

 private:
  static std::optional<Variant> firstFreeVariant(const PartCounts& parts, const engine::ValueMap& stored);
};
