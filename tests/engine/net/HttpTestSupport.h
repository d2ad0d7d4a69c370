#pragma once

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// A completion target that says when it dies.
struct Target : engine::Ref {
  explicit Target(bool* destroyed = nullptr, std::function<void()> onDestroy = {})
      : destroyed_(destroyed), onDestroy_(std::move(onDestroy)) {}
  ~Target() override {
    if (destroyed_) *destroyed_ = true;
    if (onDestroy_) onDestroy_();
  }
  bool* destroyed_;
  std::function<void()> onDestroy_;
};

// What one completion saw.
struct Completion {
  bool succeed = false;
  int code = -1;
  std::string body;
  std::string error;
  std::string tag;
  std::thread::id thread;
};

// Runs main-thread work as the Director would each frame until `done` holds; false after `timeout`
// (a worker that never reports).
inline bool drainUntil(const std::function<bool()>& done,
                       std::chrono::seconds timeout = std::chrono::seconds(30)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    engine::MainThreadQueue::instance().drain();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
}

// Each test gets a fresh shared client and an empty queue, and leaves none behind.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::HttpClient::destroyInstance();
    engine::MainThreadQueue::instance().clear();
  }
  void TearDown() override {
    engine::HttpClient::destroyInstance();
    engine::MainThreadQueue::instance().clear();
    engine::AutoreleasePool::current().drain();
  }

  // Sends one request whose completion is recorded in the returned slot.
  std::shared_ptr<std::optional<Completion>> send(
      const std::string& url, engine::HttpRequest::Type type = engine::HttpRequest::Type::Get,
      std::vector<char> body = {}, std::vector<std::string> headers = {}, engine::Ref* target = nullptr) {
    auto slot = std::make_shared<std::optional<Completion>>();
    auto* request = new engine::HttpRequest();
    request->setUrl(url);
    request->setRequestType(type);
    request->setRequestData(std::move(body));
    request->setHeaders(std::move(headers));
    request->setTag("tag:" + url);
    request->setMaxResponseSize(requestSizeLimit_);
    request->setResponseCallback(target, [slot](engine::HttpClient*, engine::HttpResponse* response) {
      const auto& data = response->getResponseData();
      *slot = Completion{response->isSucceed(),
                         response->getResponseCode(),
                         std::string(data.begin(), data.end()),
                         response->getErrorBuffer(),
                         response->getHttpRequest()->getTag(),
                         std::this_thread::get_id()};
    });
    engine::HttpClient::getInstance()->send(request);
    request->release();
    return slot;
  }

  // Sends and runs frames until the completion has run.
  Completion fetch(const std::string& url, engine::HttpRequest::Type type = engine::HttpRequest::Type::Get,
                   std::vector<char> body = {}, std::vector<std::string> headers = {}) {
    auto slot = send(url, type, std::move(body), std::move(headers));
    EXPECT_TRUE(drainUntil([&] { return slot->has_value(); })) << "no completion for " << url;
    return slot->value_or(Completion{});
  }

  // The body size limit of the requests this fixture sends (0: the client's).
  std::size_t requestSizeLimit_ = 0;
};
