/*
 * Sends requests from the main thread and brings their answers back to it. `send` files the
 * request under a new id and submits a plain copy of its data to the transfer thread; the worker's
 * handler posts the result to the main-thread queue, where `Pending::complete` finds the request
 * by id and calls its callback. `Running` separately counts transfers the worker has not reported
 * yet, so that `waitForTransfers` can block without the queue being served.
 */
#include "engine/net/HttpClient.h"

#include "engine/base/Log.h"
#include "engine/base/StringFormat.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/net/CurlTransferThread.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <utility>

namespace engine {

namespace {

HttpClient* sharedClient = nullptr;

bool isSuccessStatus(int status) {
  return status >= 200 && status <= 299;
}

std::string statusError(int status) {
  return formatString("HTTP status %d", status);
}

}  // namespace

// The requests in flight, by transfer id. Main thread only.
struct HttpClient::Pending {
  HttpClient* client = nullptr;
  std::map<std::uint64_t, RefPtr<HttpRequest>> requests;

  void complete(HttpTransferResult result) {
    auto it = requests.find(result.id);
    if (it == requests.end()) return;
    // Taken out of the map before the callback runs, so the callback may send again or end the
    // client while this reference keeps the request alive.
    RefPtr<HttpRequest> request = std::move(it->second);
    requests.erase(it);

    auto* response = new HttpResponse(request.get());
    const bool succeed = result.transportOk && isSuccessStatus(result.status);
    response->setSucceed(succeed);
    response->setResponseCode(result.status);
    response->setResponseData(std::move(result.body));
    // A completed transfer with status 404 gets "HTTP status 404"; a transport failure keeps the
    // worker's own text.
    response->setErrorBuffer(result.transportOk && !succeed ? statusError(result.status) : result.error);
    if (!succeed) {
      warnf("HttpClient", "%s failed: %s", request->getUrl().c_str(), response->getErrorBuffer().c_str());
    }
    if (request->getCallback()) request->getCallback()(client, response);
    // The callback may have ended the client; nothing below touches it. Releasing the request
    // releases its target, whose destructor may end the client too.
    response->release();
  }
};

// Shared by the client, the worker's handler and a waiting caller, and locked because the count
// changes on two threads.
struct HttpClient::Running {
  std::mutex mutex;
  std::condition_variable idle;
  std::size_t count = 0;

  void add() {
    std::lock_guard lock(mutex);
    ++count;
  }
  void remove() {
    std::lock_guard lock(mutex);
    if (count > 0) --count;
    if (count == 0) idle.notify_all();
  }
};

HttpClient* HttpClient::getInstance() {
  if (!sharedClient) sharedClient = new HttpClient();
  return sharedClient;
}

void HttpClient::destroyInstance() {
  // Cleared first: targets released by the destructor may call back in here.
  delete std::exchange(sharedClient, nullptr);
}

HttpClient::HttpClient() : pending_(std::make_shared<Pending>()), running_(std::make_shared<Running>()) {
  pending_->client = this;
  std::weak_ptr<Pending> weakPending = pending_;
  transfers_ =
      std::make_unique<CurlTransferThread>([weakPending, running = running_](HttpTransferResult result) {
        MainThreadQueue::instance().post([weakPending, result = std::move(result)]() mutable {
          // Fails once the client is gone, which drops late results. While it holds, it keeps
          // `Pending` alive even if the callback destroys the client.
          if (auto pending = weakPending.lock()) pending->complete(std::move(result));
        });
        // Comes after the post, so a count of zero means every reported result is already queued.
        running->remove();
      });
}

// True means the transfers have ended, not that their callbacks have run; false means the time ran
// out.
bool HttpClient::waitForTransfers(std::chrono::milliseconds timeout) {
  if (!sharedClient) return true;
  std::shared_ptr<Running> running = sharedClient->running_;
  std::unique_lock lock(running->mutex);
  return running->idle.wait_for(lock, timeout, [&] { return running->count == 0; });
}

HttpClient::~HttpClient() {
  transfers_.reset();  // aborts and joins: nothing more is posted after this
  pending_->client = nullptr;
  // Moved out first: releasing a target may run code that looks at this client's state.
  auto dropped = std::move(pending_->requests);
  pending_.reset();
  dropped.clear();
}

void HttpClient::setTimeoutForConnect(int seconds) {
  // At least 1, because curl reads 0 as its own default here, and as no stall check for the stall
  // time.
  connectTimeoutSeconds_ = std::max(1, seconds);
}

void HttpClient::setTimeoutForStall(int seconds) {
  stallTimeoutSeconds_ = std::max(1, seconds);
}

void HttpClient::send(HttpRequest* request) {
  if (!request) {
    warn("HttpClient", "send: no request");
    return;
  }
  HttpTransfer transfer;
  transfer.id = nextId_++;
  transfer.url = request->getUrl();
  transfer.post = request->getRequestType() == HttpRequest::Type::Post;
  transfer.headers = request->getHeaders();
  if (transfer.post) transfer.body = request->getRequestData();
  transfer.connectTimeoutSeconds = connectTimeoutSeconds_;
  transfer.stallTimeoutSeconds = stallTimeoutSeconds_;
  const std::size_t requestLimit = request->getMaxResponseSize();
  // The request can only lower the client's limit: with 1000 here, a request's 0 gives 1000, 200
  // gives 200 and 5000 gives 1000.
  transfer.maxResponseSize = requestLimit == 0 ? maxResponseSize_ : std::min(requestLimit, maxResponseSize_);
  pending_->requests.emplace(transfer.id, request);
  // Must precede `submit`: a transfer that ended first would find the count at 0 and leave it
  // there, and the late add would then hold it at 1.
  running_->add();
  transfers_->submit(std::move(transfer));
}

std::size_t HttpClient::pendingRequestCount() const {
  return pending_->requests.size();
}

}  // namespace engine
