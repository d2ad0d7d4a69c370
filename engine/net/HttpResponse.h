#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/net/HttpRequest.h"

#include <string>
#include <vector>

namespace engine {

// What came back for one HttpRequest, handed to its completion on the main thread.
// Success means the transfer finished and the server answered with a 2xx status; a 404 or 500
// is a failure that still carries its status code and body.
class HttpResponse : public Ref {
 public:
  explicit HttpResponse(HttpRequest* request = nullptr) : request_(request) {}

  HttpRequest* getHttpRequest() const { return request_.get(); }

  // Outcome
  bool isSucceed() const { return succeed_; }
  // The HTTP status, 0 when no status line arrived (refused, unreachable, invalid URL).
  int getResponseCode() const { return responseCode_; }
  // The body bytes as received (also for error statuses; cut off when the transfer failed).
  const std::vector<char>& getResponseData() const { return data_; }
  // Why the request failed, "" on success.
  const std::string& getErrorBuffer() const { return error_; }

  // Filled in by the client; public so tests can hand a made-up response to a completion.
  void setSucceed(bool succeed) { succeed_ = succeed; }
  void setResponseCode(int code) { responseCode_ = code; }
  void setResponseData(std::vector<char> data) { data_ = std::move(data); }
  void setErrorBuffer(std::string error) { error_ = std::move(error); }

 private:
  RefPtr<HttpRequest> request_;
  bool succeed_ = false;
  int responseCode_ = 0;
  std::vector<char> data_;
  std::string error_;
};

}  // namespace engine
