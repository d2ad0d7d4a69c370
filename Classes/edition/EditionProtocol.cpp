/*
 * Writes the request bodies for the edition server and turns its replies into the dictionary that
 * is stored as the content file. Requests are put together as text, with values passed through
 * quoted. An edition reply is parsed as JSON, checked, and copied member by member under the
 * file's keys; its photos arrive as one string in a format of their own, which parsePhotosData
 * cuts into records and parseRecord into entries. No state is kept between calls, and the time
 * zone comes in as a function.
 */
#include "edition/EditionProtocol.h"

#include <rapidjson/document.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <utility>

#include "edition/EditionStore.h"

namespace {

// The reply's members and the content-file keys they are stored under, in the content file's order.
constexpr std::pair<const char*, const char*> kEditionMembers[] = {
    {"ResponseBrandKey", "ResponseBrandKey"},
    {"ResponseBrandType", "ResponseBrandType"},
    {"CreateDate", "CreateDate"},
    {"Website", "Website"},
    {"Phone1", "Phone1"},
    {"Phone2", "Phone2"},
    {"Phone3", "Phone3"},
    {"Adress", "Address"},  // spelled so on the wire
    {"Ads", "Ads"},
    {"Text", "Text"},
    {"YourWish", "YourWish"},
    {"Sign", "Sign"},
    {"Title", "Title"},
    {"NameChilcare", "NameChilcare"},
    {"ErrorText", "ErrorText"},
    {"UpdateDate", "UpdateDate"},
};
constexpr const char* kPhotosDataMember = "PhotosData";
constexpr const char* kNoEditionType = "0";

// A string member's text; "" for a member that is missing, null or not a string.
std::string member(const rapidjson::Value& object, const char* name) {
  auto it = object.FindMember(name);
  // Checking the type first matters, as GetString may only be called on a string value.
  if (it == object.MemberEnd() || !it->value.IsString()) return {};
  // Passing the length keeps a text with a zero byte inside whole.
  return std::string(it->value.GetString(), it->value.GetStringLength());
}

// A decimal integer read as atoi reads it (leading blanks, a sign, digits; 0 for none), clamped to
// int instead of overflowing.
long long leadingInteger(const std::string& text) {
  errno = 0;
  long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return value;
}

std::string shiftedDate(const std::string& value, const EditionProtocol::ZoneShift& zoneShift) {
  // Both terms fit in an int, so the sum can't overflow long long and is clamped afterwards. With
  // a shift of 3600, "1000" becomes "4600" and an empty date "3600"; an empty function counts as
  // no shift.
  long long shifted = leadingInteger(value) + (zoneShift ? zoneShift() : 0);
  if (shifted > INT_MAX) shifted = INT_MAX;
  if (shifted < INT_MIN) shifted = INT_MIN;
  return std::to_string(shifted);
}

// One "{key:value,...}" record without its "@": the first and last characters are dropped
// whatever they are, then each comma-separated part splits at its first ":".
engine::ValueMap parseRecord(std::string_view record, const EditionProtocol::ZoneShift& zoneShift) {
  engine::ValueMap entries;
  // A record shorter than two characters has nothing between its ends and counts as empty.
  std::string_view inner = record.size() >= 2 ? record.substr(1, record.size() - 2) : std::string_view();
  // The added comma lets the loop handle the last part like the others: "{Name:a.png,Type:logo}"
  // gives Name = a.png and Type = logo. An empty record still yields one entry, with an empty key
  // and value.
  std::string rest = std::string(inner) + ",";
  // Points into `rest`, which must stay unchanged while the loop runs.
  std::string_view remaining(rest);
  for (std::size_t comma; (comma = remaining.find(',')) != std::string_view::npos;
       remaining.remove_prefix(comma + 1)) {
    std::string_view part = remaining.substr(0, comma);
    // Only the first colon separates, so a value may contain more of them, but never a comma.
    // Without a colon the whole part becomes the key and the value is empty. Blanks are not
    // trimmed.
    std::size_t colon = part.find(':');
    std::string key(part.substr(0, colon));
    std::string value(colon == std::string_view::npos ? std::string_view() : part.substr(colon + 1));
    if (key == "StartDate" || key == "EndDate") value = shiftedDate(value, zoneShift);
    entries.set(key, std::move(value));
  }
  return entries;
}

double dateNumber(const std::string& text) {
  return std::strtod(text.c_str(), nullptr);
}

}  // namespace

// --- Requests -------------------------------------------------------------------------------------

std::string EditionProtocol::quoted(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    // The bodies put values between single quotes, so an unescaped quote would end the value
    // early: O'Neil is sent as O\'Neil. Other characters pass unchanged.
    if (c == '\'' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

std::string EditionProtocol::updateCheckBody(std::string_view updateDate, std::string_view brandKey) {
  return "{'UpdateDate': '" + quoted(updateDate) + "', 'BrandKey': '" + quoted(brandKey) + "'}";
}

std::string EditionProtocol::editionBody(std::string_view imei, std::string_view brandKey) {
  return "{'IMEI': '" + quoted(imei) + "', 'TypeOS': '" + kTypeOs + "', 'BrandKey': '" + quoted(brandKey) +
         "'}";
}

// The key comes before the IMEI here, but after it in editionBody. All parameters have the same
// type, so the compiler won't notice a swap.
std::string EditionProtocol::photoBody(std::string_view brandKey, std::string_view imei,
                                       std::string_view fileName, std::string_view fileType) {
  return "{'BrandKey': '" + quoted(brandKey) + "', 'TypeOS': '" + kTypeOs + "', 'IMEI': '" + quoted(imei) +
         "', 'FileName': '" + quoted(fileName) + "', 'FileType': '" + quoted(fileType) +
         "', 'UpdateDate': ''}";
}

// --- Replies --------------------------------------------------------------------------------------

std::string EditionProtocol::checkedDate(std::span<const char> body) {
  // The reply is a date between two enclosing bytes, so "1500" in double quotes gives 1500. What
  // those bytes are is not checked.
  if (body.size() < 2) return {};
  return std::string(body.data() + 1, body.size() - 2);
}

bool EditionProtocol::isNewerDate(const std::string& serverDate, const std::string& storedDate) {
  // Compared as numbers, since as text "999" would come after "1000". Equal dates are not newer,
  // and with nothing stored any positive date is.
  return dateNumber(serverDate) > dateNumber(storedDate);
}

std::optional<EditionProtocol::Edition> EditionProtocol::parseEdition(std::span<const char> body,
                                                                      const ZoneShift& zoneShift) {
  rapidjson::Document document;
  // Iterative, so that a deeply nested reply cannot exhaust the stack.
  document.Parse<rapidjson::kParseIterativeFlag>(body.data(), body.size());
  // The object check has to come before the calls to member, because FindMember requires an
  // object.
  if (document.HasParseError() || !document.IsObject()) return std::nullopt;
  if (member(document, "ResponseBrandType") == kNoEditionType) return std::nullopt;
  if (member(document, EditionStore::kBrandKeyKey).empty()) return std::nullopt;
  Edition edition;
  // A member missing from the reply is stored as an empty text, so each key of the table is
  // present in the content.
  for (const auto& [wireName, fileKey] : kEditionMembers)
    edition.content.set(fileKey, member(document, wireName));
  edition.updateDate = member(document, "UpdateDate");
  // The temporary string behind the view lives until this statement ends, and the records copy
  // what they need from it. The same call fills photoCount.
  edition.content.set(EditionStore::kPhotosKey,
                      parsePhotosData(member(document, kPhotosDataMember), zoneShift, edition.photoCount));
  return edition;
}

engine::ValueMap EditionProtocol::parsePhotosData(std::string_view text, const ZoneShift& zoneShift,
                                                  int& count) {
  engine::ValueMap photos;
  count = 0;
  // Each "@" closes a record, so "{..}@{..}@" holds two, stored under numbers 1 and 2. Text after
  // the last "@" is not taken as a record.
  for (std::size_t at; (at = text.find('@')) != std::string_view::npos; text.remove_prefix(at + 1)) {
    ++count;
    photos.set(EditionStore::photoRecordKey(count), parseRecord(text.substr(0, at), zoneShift));
  }
  return photos;
}
