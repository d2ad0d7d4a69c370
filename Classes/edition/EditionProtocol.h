#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/base/Value.h"

// The edition server's wire format: the three request bodies and the two replies that carry text.
// Pure functions, so the parsing can be tested and fuzzed on its own.
//
//   std::string body = EditionProtocol::updateCheckBody(updateDate, brandKey);
//   std::optional<EditionProtocol::Edition> edition = EditionProtocol::parseEdition(bytes, zoneShift);
class EditionProtocol {
 public:
  static constexpr const char* kCheckPath = "CheckForUpdate";
  static constexpr const char* kEditionPath = "GetBrandVersion";
  static constexpr const char* kPhotoPath = "GetBrandPhotos";
  static constexpr const char* kContentType = "Content-Type: application/json; charset=utf-8";
  static constexpr const char* kTypeOs = "Android";

  // Seconds added to the photo dates ("StartDate", "EndDate"); asked once per date entry.
  using ZoneShift = std::function<int()>;

  // --- Requests ---------------------------------------------------------------------------
  // The single-quoted bodies; every value is escaped (quote and backslash) and never cut.
  static std::string updateCheckBody(std::string_view updateDate, std::string_view brandKey);
  static std::string editionBody(std::string_view imei, std::string_view brandKey);
  static std::string photoBody(std::string_view brandKey, std::string_view imei, std::string_view fileName,
                               std::string_view fileType);
  // `value` with a backslash before every quote and backslash.
  static std::string quoted(std::string_view value);

  // --- Replies ----------------------------------------------------------------------------
  // The date text of an update-check reply: the body without its first and last byte ("" when
  // shorter than two bytes).
  static std::string checkedDate(std::span<const char> body);
  // Whether `serverDate` is a later content date than `storedDate` (decimal numbers, "" is 0; a
  // text that is not a number counts as 0).
  static bool isNewerDate(const std::string& serverDate, const std::string& storedDate);

  struct Edition {
    engine::ValueMap content;  // the content file's dictionary, "Photos" included
    int photoCount = 0;
    std::string updateDate;  // the reply's "UpdateDate"
  };
  // The content of an edition reply, or nullopt when it carries no usable edition: not a JSON
  // object, "ResponseBrandType" "0", or no non-empty "ResponseBrandKey".
  static std::optional<Edition> parseEdition(std::span<const char> body, const ZoneShift& zoneShift);
  // "PhotosData" as the "Photos" dictionary (Photo_1, Photo_2, ...); `count` receives the number of
  // records.
  static engine::ValueMap parsePhotosData(std::string_view text, const ZoneShift& zoneShift, int& count);
};
