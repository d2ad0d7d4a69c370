#pragma once

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/net/LocalHttpServer.h"

// The content server on 127.0.0.1 for one test: serves the promotional-ad list and pictures that
// the test puts in place, answers any other path with 404, and can fail a path with a status of
// the test's choice or answer it with a body that never ends (counting the bytes it got out until the
// client hung up). It records every path asked for, in order.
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
  void serveEndless(const std::string& path) {
    std::lock_guard lock(mutex_);
    replies_[path] = Reply{200, "", true};
  }
  std::vector<std::string> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  // The body bytes sent for `path` so far, in every answer to it.
  std::size_t bytesSent(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto found = bytesSent_.find(path);
    return found == bytesSent_.end() ? 0 : found->second;
  }

 private:
  struct Reply {
    int status = 404;
    std::string body;
    bool endless = false;
  };

  void answer(const std::string& path, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    requests_.push_back(path);
    const auto found = replies_.find(path);
    const Reply reply = found == replies_.end() ? Reply{} : found->second;
    response.status = reply.status;
    if (reply.endless) {
      answerEndlessly(path, response);
    } else {
      response.set_content(reply.body, "application/octet-stream");
    }
  }

  // Chunks until a write fails: the client stopped the transfer.
  void answerEndlessly(const std::string& path, httplib::Response& response) {
    response.set_chunked_content_provider("application/octet-stream",
                                          [this, path](std::size_t, httplib::DataSink& sink) {
                                            const std::string chunk(64 * 1024, 'x');
                                            if (!sink.write(chunk.data(), chunk.size())) return false;
                                            std::lock_guard lock(mutex_);
                                            bytesSent_[path] += chunk.size();
                                            return true;
                                          });
  }

  mutable std::mutex mutex_;
  std::map<std::string, Reply> replies_;
  std::vector<std::string> requests_;
  std::map<std::string, std::size_t> bytesSent_;
  LocalHttpServer http_;  // last: it stops (and its handlers end) before the members they use go
};
