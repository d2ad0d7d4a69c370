#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class HttpClient;
class HttpResponse;

// One HTTP request as the game builds it: URL, method, headers, body bytes, a tag and the completion.
// The request keeps its target alive (one reference) until the request itself goes away, which the
// client arranges to happen on the main thread right after the completion has run.
//
//   auto* request = new HttpRequest();
//   request->setUrl("https://example.org/list.json");
//   request->setRequestType(HttpRequest::Type::Get);
//   request->setResponseCallback(this, &AdFeed::onListDownloaded);
//   HttpClient::getInstance()->send(request);
//   request->release();                       // the client holds its own reference
class HttpRequest : public Ref {
 public:
  enum class Type { Get, Post };
  using Callback = std::function<void(HttpClient*, HttpResponse*)>;

  HttpRequest() = default;

  // What to fetch and how
  void setUrl(std::string url) { url_ = std::move(url); }
  const std::string& getUrl() const { return url_; }
  void setRequestType(Type type) { type_ = type; }
  Type getRequestType() const { return type_; }
  // Whole header lines, "Name: value".
  void setHeaders(std::vector<std::string> headers) { headers_ = std::move(headers); }
  const std::vector<std::string>& getHeaders() const { return headers_; }
  // The body sent with a POST, byte for byte (NUL bytes included); a GET sends none.
  void setRequestData(const char* data, std::size_t size) { data_.assign(data, data + size); }
  void setRequestData(std::vector<char> data) { data_ = std::move(data); }
  const std::vector<char>& getRequestData() const { return data_; }

  // The largest body this request takes: the transfer stops as soon as more arrives, and the request
  // fails. 0 (the default) leaves the client's limit, which also caps a larger value.
  void setMaxResponseSize(std::size_t bytes) { maxResponseSize_ = bytes; }
  std::size_t getMaxResponseSize() const { return maxResponseSize_; }

  // Whether the client fetches `url`: an http or https address with a host. Anything else, an
  // address without a scheme included (which curl would otherwise take for a host name), fails.
  static bool isWebUrl(std::string_view url);

  // A label the completion can read back (the game stores file names in it).
  void setTag(std::string tag) { tag_ = std::move(tag); }
  const std::string& getTag() const { return tag_; }

  // Completion, run on the main thread; `target` (may be null) is retained by the request.
  void setResponseCallback(Ref* target, Callback callback);
  // The same with a member function of the target (or of one of its bases).
  template <typename T, typename Base>
  void setResponseCallback(T* target, void (Base::*method)(HttpClient*, HttpResponse*)) {
    static_assert(std::is_base_of_v<Base, T>, "the method must belong to the target");
    setResponseCallback(target, [target, method](HttpClient* client, HttpResponse* response) {
      (target->*method)(client, response);
    });
  }
  Ref* getTarget() const { return target_.get(); }
  const Callback& getCallback() const { return callback_; }

 private:
  std::string url_;
  Type type_ = Type::Get;
  std::vector<std::string> headers_;
  std::vector<char> data_;
  std::size_t maxResponseSize_ = 0;
  std::string tag_;
  RefPtr<Ref> target_;
  Callback callback_;
};

}  // namespace engine
