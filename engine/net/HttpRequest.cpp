/*
 * Decides which URLs may be fetched by slicing out scheme and host as views of the caller's
 * string, and stores a request's completion with its target.
 */
#include "engine/net/HttpRequest.h"

#include <strings.h>

namespace engine {

namespace {

bool hasWebScheme(std::string_view scheme) {
  const auto is = [scheme](const char* name) {
    return scheme.size() == std::char_traits<char>::length(name) &&
           strncasecmp(scheme.data(), name, scheme.size()) == 0;
  };
  return is("http") || is("https");
}

// The host of an authority "user@host:port" ("[::1]:80" for IPv6).
std::string_view hostOf(std::string_view authority) {
  const std::size_t at = authority.rfind('@');
  if (at != std::string_view::npos) authority.remove_prefix(at + 1);
  // In "[::1]:80" the "]" is at 4, so three characters from index 1 give "::1"; the colons inside
  // the brackets never reach the port search below.
  if (authority.starts_with('[')) return authority.substr(1, authority.find(']') - 1);
  return authority.substr(0, authority.find(':'));
}

}  // namespace

void HttpRequest::setResponseCallback(Ref* target, Callback callback) {
  target_ = target;
  callback_ = std::move(callback);
}

bool HttpRequest::isWebUrl(std::string_view url) {
  const std::size_t separator = url.find("://");
  if (separator == std::string_view::npos || !hasWebScheme(url.substr(0, separator))) return false;
  const std::string_view rest = url.substr(separator + 3);
  return !hostOf(rest.substr(0, rest.find_first_of("/?#"))).empty();
}

}  // namespace engine
