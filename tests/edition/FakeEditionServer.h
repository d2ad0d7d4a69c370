#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// An edition server on 127.0.0.1 for tests: it answers "CheckForUpdate", "GetBrandVersion" and
// "GetBrandPhotos" under "/Rest/", records every request byte for byte, and can fail each request
// in a chosen way. It is a test fixture only; the game never starts it.
//
//   FakeEditionServer server;
//   server.setCheckDate("1700000000");
//   server.setEdition(editionJson);
//   server.setPhoto("logo.png", pngBytes);
//   server.fail("GetBrandPhotos", FakeEditionServer::Fault::DisconnectMidBody, "child1.png");
//   connector->serverRoot = server.root();
class FakeEditionServer {
 public:
  enum class Fault {
    None,
    ServerError,        // HTTP 500 with a short body
    GarbageJson,        // 200 with a body that is no JSON
    HtmlPage,           // 200 with an HTML page (a captive portal, a proxy error)
    TruncatedPhoto,     // 200 with the first half of the bytes, length and all
    DisconnectMidBody,  // the full length announced, half sent, then the connection dropped
    Stall,              // the reply never comes (until the server stops)
  };

  struct Request {
    std::string path;
    std::string contentType;
    std::string body;
    std::size_t headerCount = 0;
  };

  FakeEditionServer() {
    server_.set_keep_alive_max_count(1);
    for (const char* name : {"CheckForUpdate", "GetBrandVersion", "GetBrandPhotos"}) {
      const std::string operation = name;
      server_.Post("/Rest/" + operation,
                   [this, operation](const httplib::Request& request, httplib::Response& response) {
                     answer(operation, request, response);
                   });
    }
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~FakeEditionServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    released_.notify_all();
    server_.stop();
    thread_.join();
  }
  FakeEditionServer(const FakeEditionServer&) = delete;
  FakeEditionServer& operator=(const FakeEditionServer&) = delete;

  // The root the game's setting "edition_server" takes.
  std::string root() const { return "http://127.0.0.1:" + std::to_string(port_) + "/Rest/"; }

  // --- What it serves -------------------------------------------------------------------------
  // The content date, sent back quoted as the server does ("\"1700000000\"").
  void setCheckDate(const std::string& date) { set(checkReply_, "\"" + date + "\""); }
  void setCheckReply(const std::string& body) { set(checkReply_, body); }
  void setEdition(const std::string& json) { set(edition_, json); }
  void setPhoto(const std::string& name, std::string bytes) {
    std::lock_guard lock(mutex_);
    photos_[name] = std::move(bytes);
  }
  // Fails every request of `operation` (for "GetBrandPhotos": only the photo `fileName` when given).
  void fail(const std::string& operation, Fault fault, const std::string& fileName = "") {
    std::lock_guard lock(mutex_);
    faults_[operation + "/" + fileName] = fault;
  }
  void clearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
  }

  // --- What it saw ----------------------------------------------------------------------------
  std::vector<Request> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  std::size_t requestCount() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
  }

 private:
  // The photo a "GetBrandPhotos" body asks for: the text between "'FileName': '" and the next "'".
  static std::string requestedFile(const std::string& body) {
    const std::string marker = "'FileName': '";
    std::size_t start = body.find(marker);
    if (start == std::string::npos) return {};
    start += marker.size();
    std::size_t end = body.find('\'', start);
    return body.substr(start, end == std::string::npos ? std::string::npos : end - start);
  }

  void set(std::string& slot, std::string value) {
    std::lock_guard lock(mutex_);
    slot = std::move(value);
  }

  void answer(const std::string& operation, const httplib::Request& request, httplib::Response& response) {
    std::string body;
    Fault fault = Fault::None;
    {
      std::lock_guard lock(mutex_);
      auto type = request.headers.find("Content-Type");
      requests_.push_back({operation, type == request.headers.end() ? "<none>" : type->second, request.body,
                           request.headers.size()});
      const std::string file = operation == "GetBrandPhotos" ? requestedFile(request.body) : "";
      if (auto it = faults_.find(operation + "/" + file); it != faults_.end()) fault = it->second;
      if (auto it = faults_.find(operation + "/"); fault == Fault::None && it != faults_.end())
        fault = it->second;
      if (operation == "CheckForUpdate") {
        body = checkReply_;
      } else if (operation == "GetBrandVersion") {
        body = edition_;
      } else if (auto photo = photos_.find(file); photo != photos_.end()) {
        body = photo->second;
      } else {
        response.status = 404;
        return;
      }
    }
    deliver(fault, std::move(body), response);
  }

  void deliver(Fault fault, std::string body, httplib::Response& response) {
    switch (fault) {
      case Fault::None:
        response.set_content(body, "application/json");
        return;
      case Fault::ServerError:
        response.status = 500;
        response.set_content("Internal Server Error", "text/plain");
        return;
      case Fault::GarbageJson:
        response.set_content("{\"ResponseBrandKey\": \"k\", \"PhotosData\": tru", "application/json");
        return;
      case Fault::HtmlPage:
        response.set_content("<html><body><h1>Sign in to the network</h1></body></html>", "text/html");
        return;
      case Fault::TruncatedPhoto:
        response.set_content(body.substr(0, body.size() / 2), "application/octet-stream");
        return;
      case Fault::DisconnectMidBody: {
        auto whole = std::make_shared<std::string>(std::move(body));
        response.set_content_provider(whole->size(), "application/octet-stream",
                                      [whole](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                        if (offset >= whole->size() / 2) return false;  // drop the line
                                        sink.write(whole->data(), whole->size() / 2);
                                        return true;
                                      });
        return;
      }
      case Fault::Stall: {
        std::unique_lock lock(mutex_);
        released_.wait(lock, [this] { return stopping_; });
        response.status = 500;
        return;
      }
    }
  }

  mutable std::mutex mutex_;
  std::condition_variable released_;
  bool stopping_ = false;
  std::string checkReply_ = "\"0\"";
  std::string edition_;
  std::map<std::string, std::string> photos_;
  std::map<std::string, Fault> faults_;
  std::vector<Request> requests_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};
