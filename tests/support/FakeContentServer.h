#pragma once

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/net/LocalHttpServer.h"

// The content server on 127.0.0.1 for one test: serves the promotional-ad list and pictures that
// the test puts in place, answers any other path with 404, and can fail a path with a status of
// the test's choice. It records every path asked for, in order.
//
//   FakeContentServer server;
//   server.serve("/content/ads/AdsList_test.json", listText);
//   server.fail("/img/car.png", 500);
//   settings->setStringForKey("content_server", server.root());
class FakeContentServer {
 public:
  FakeContentServer()
      : http_([this](httplib::Server& server) {
          server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            answer(request.path, response);
          });
        }) {}

  // Scheme, host and port, without a trailing "/".
  std::string root() const { return http_.url(""); }
  std::string url(const std::string& path) const { return http_.url(path); }

  void serve(const std::string& path, std::string body) {
    std::lock_guard lock(mutex_);
    replies_[path] = Reply{200, std::move(body)};
  }
  void fail(const std::string& path, int status) {
    std::lock_guard lock(mutex_);
    replies_[path] = Reply{status, "failed"};
  }
  std::vector<std::string> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  struct Reply {
    int status = 404;
    std::string body;
  };

  void answer(const std::string& path, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    requests_.push_back(path);
    const auto found = replies_.find(path);
    const Reply reply = found == replies_.end() ? Reply{} : found->second;
    response.status = reply.status;
    response.set_content(reply.body, "application/octet-stream");
  }

  mutable std::mutex mutex_;
  std::map<std::string, Reply> replies_;
  std::vector<std::string> requests_;
  LocalHttpServer http_;  // last: it stops (and its handlers end) before the members they use go
};
