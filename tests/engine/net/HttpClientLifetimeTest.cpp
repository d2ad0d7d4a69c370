/*
 * Checks who keeps what alive around an HTTP request: the request after its sender releases it,
 * the target until its completion has run, and the shared client when it is destroyed with work
 * outstanding. Transfers run in the background, while completions wait in MainThreadQueue until
 * the test thread drains it. That gap lets a test release objects or end the client between the
 * end of a transfer and its completion.
 */
#include "HttpTestSupport.h"
#include "LocalHttpServer.h"
#include "RawSocketServer.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;

namespace {

LocalHttpServer answeringServer() {
  return LocalHttpServer([](httplib::Server& s) {
    s.Get("/ok", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("ok", "text/plain");
    });
  });
}

}  // namespace

TEST_F(HttpClientTest, TheTargetLivesUntilItsCompletionHasRunAndIsReleasedRightAfter) {
  LocalHttpServer server = answeringServer();
  bool destroyed = false;
  bool aliveInCompletion = false;
  auto* target = new Target(&destroyed);
  auto* request = new HttpRequest();
  request->setUrl(server.url("/ok"));
  // Records whether the target still existed during the call; the flag alone could not tell, since
  // the target is gone once the wait below ends.
  request->setResponseCallback(target, [&](HttpClient*, HttpResponse*) { aliveInCompletion = !destroyed; });
  HttpClient::getInstance()->send(request);
  // send() keeps its own reference, so the caller gives up the one it got from new.
  request->release();
  target->release();  // the owner lets go while the request is in flight

  // No main-thread work has run since send(), so the request still holds the target, however fast
  // the server was.
  EXPECT_FALSE(destroyed);
  ASSERT_TRUE(drainUntil([&] { return destroyed; }));
  EXPECT_TRUE(aliveInCompletion);
  EXPECT_EQ(HttpClient::getInstance()->pendingRequestCount(), 0u);
}

TEST_F(HttpClientTest, AMemberFunctionCompletionRunsOnItsTargetAlsoWhenABaseDeclaresIt) {
  struct ReceiverBase : engine::Ref {
    void onDone(HttpClient* client, HttpResponse* response) {
      calledWith = client;
      // Copies the bytes, since the response is not retained beyond the call.
      body.assign(response->getResponseData().begin(), response->getResponseData().end());
    }
    HttpClient* calledWith = nullptr;
    std::string body;
  };
  struct Receiver : ReceiverBase {};
  LocalHttpServer server = answeringServer();
  auto* receiver = new Receiver();
  auto* request = new HttpRequest();
  request->setUrl(server.url("/ok"));
  // The type of &Receiver::onDone names ReceiverBase, where the function is declared, so the
  // setter has to accept a member pointer of a base class together with a derived target.
  request->setResponseCallback(receiver, &Receiver::onDone);
  HttpClient::getInstance()->send(request);
  request->release();

  // The test keeps its own reference to the receiver until the end, so it can read the fields
  // after the request has let go.
  ASSERT_TRUE(drainUntil([&] { return receiver->calledWith != nullptr; }));
  EXPECT_EQ(receiver->calledWith, HttpClient::getInstance());
  EXPECT_EQ(receiver->body, "ok");
  receiver->release();
}

TEST_F(HttpClientTest, DestroyingTheClientWithRequestsInFlightReleasesTargetsAndRunsNoCompletion) {
  // The server reads the request and then only waits for the connection to close, so the transfers
  // cannot finish before the client ends them.
  RawSocketServer server([](int fd) {
    RawSocketServer::readRequestHead(fd);
    RawSocketServer::readUntilClosed(fd);
  });
  constexpr int kRequests = 3;
  bool destroyed[kRequests] = {};
  int completions = 0;
  for (int i = 0; i < kRequests; ++i) {
    auto* target = new Target(&destroyed[i]);
    auto* request = new HttpRequest();
    request->setUrl(server.url("/hold/" + std::to_string(i)));
    request->setResponseCallback(target, [&](HttpClient*, HttpResponse*) { ++completions; });
    HttpClient::getInstance()->send(request);
    request->release();
    target->release();
  }
  // Makes sure that every request has reached the server; otherwise the client might be destroyed
  // before some transfers had begun.
  ASSERT_TRUE(server.waitForConnections(kRequests));

  HttpClient::destroyInstance();

  for (bool each : destroyed) EXPECT_TRUE(each);
  // Runs whatever is still queued, so a completion that slipped past the shutdown would be counted
  // here.
  engine::MainThreadQueue::instance().drain();
  EXPECT_EQ(completions, 0);
}

TEST_F(HttpClientTest, CompletionsAlreadyQueuedWhenTheClientEndsAreDropped) {
  LocalHttpServer server = answeringServer();
  bool destroyed = false;
  int completions = 0;
  auto* target = new Target(&destroyed);
  auto* request = new HttpRequest();
  request->setUrl(server.url("/ok"));
  request->setResponseCallback(target, [&](HttpClient*, HttpResponse*) { ++completions; });
  HttpClient::getInstance()->send(request);
  request->release();
  target->release();
  // Wait for the transfer to finish without running main-thread work.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Watches the queue without draining it, which leaves the completion queued but not run. The
  // deadline stops a lost transfer from hanging the test.
  while (engine::MainThreadQueue::instance().pending() == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
  ASSERT_EQ(engine::MainThreadQueue::instance().pending(), 1u);

  HttpClient::destroyInstance();
  // The target must be released although its completion will not run, and before the queue is
  // drained.
  EXPECT_TRUE(destroyed);
  // Draining after the client is gone shows that the queued work neither calls back nor touches
  // the destroyed client.
  engine::MainThreadQueue::instance().drain();
  EXPECT_EQ(completions, 0);
}

TEST_F(HttpClientTest, ATargetWhoseReleaseEndsTheClientIsSafeAndTheNextClientStartsFresh) {
  LocalHttpServer server = answeringServer();
  bool destroyed = false;
  // A value that the next client must not inherit; the check after the wait expects the default
  // again.
  HttpClient::getInstance()->setTimeoutForConnect(90);
  // Like an owner that ends the shared client in its destructor.
  auto* target = new Target(&destroyed, [] { HttpClient::destroyInstance(); });
  auto* request = new HttpRequest();
  request->setUrl(server.url("/ok"));
  request->setResponseCallback(target, [](HttpClient*, HttpResponse*) {});
  HttpClient::getInstance()->send(request);
  request->release();
  target->release();

  ASSERT_TRUE(drainUntil([&] { return destroyed; }));
  EXPECT_EQ(HttpClient::getInstance()->getTimeoutForConnect(), HttpClient::kDefaultConnectTimeoutSeconds);
  // A real request shows that the new client works and doesn't just report default settings.
  Completion again = fetch(server.url("/ok"));
  EXPECT_TRUE(again.succeed) << again.error;
}

TEST_F(HttpClientTest, ACompletionCanSendTheNextRequestOfAChain) {
  LocalHttpServer server([](httplib::Server& s) {
    s.Get(R"(/photo/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content("photo " + request.matches[1].str(), "text/plain");
    });
  });
  std::vector<std::string> bodies;
  // Held in a std::function so that the completion can call it again. It is captured by reference
  // and must outlive the chain, which the wait below ensures on success.
  std::function<void(int)> fetchPhoto = [&](int index) {
    auto* request = new HttpRequest();
    request->setUrl(server.url("/photo/" + std::to_string(index)));
    // The index is captured by value because this call has returned long before the completion
    // runs. The target is null, so nothing is kept alive for it.
    request->setResponseCallback(nullptr, [&, index](HttpClient* client, HttpResponse* response) {
      bodies.emplace_back(response->getResponseData().begin(), response->getResponseData().end());
      EXPECT_EQ(client, HttpClient::getInstance());
      if (index < 3) fetchPhoto(index + 1);
    });
    HttpClient::getInstance()->send(request);
    request->release();
  };
  fetchPhoto(1);

  ASSERT_TRUE(drainUntil([&] { return bodies.size() == 3; }));
  // The order is certain because each request is sent only from the completion of the one before.
  EXPECT_EQ(bodies, (std::vector<std::string>{"photo 1", "photo 2", "photo 3"}));
}
