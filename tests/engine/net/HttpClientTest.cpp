#include "HttpTestSupport.h"
#include "LocalHttpServer.h"
#include "RawSocketServer.h"

#include <gmock/gmock.h>

#include <mutex>

using engine::HttpClient;
using engine::HttpRequest;
using ::testing::HasSubstr;

namespace {

// Every byte value, NUL and 0xFF included.
std::string allByteValues() {
  // The loop counts in an int because a char counter could never reach 256 and the loop would not
  // end.
  std::string bytes;
  for (int value = 0; value < 256; ++value) bytes.push_back(char(value));
  return bytes;
}

std::vector<char> bytesOf(const std::string& text) {
  return {text.begin(), text.end()};
}

// What the server saw of the last request.
struct Seen {
  // Handlers record on a server thread while the test asks for headers on its own, so both methods
  // take this lock.
  std::mutex mutex;
  std::string method;
  std::string body;
  httplib::Headers headers;

  void record(const httplib::Request& request) {
    std::lock_guard lock(mutex);
    method = request.method;
    body = request.body;
    headers = request.headers;
  }
  std::string header(const std::string& name) {
    std::lock_guard lock(mutex);
    auto it = headers.find(name);
    // The placeholder tells a header that never arrived from one that arrived with an empty value.
    return it == headers.end() ? std::string("<none>") : it->second;
  }
};

}  // namespace

TEST_F(HttpClientTest, GetDeliversTheBodyByteForByteOnTheMainThreadWithTheTag) {
  Seen seen;
  LocalHttpServer server([&](httplib::Server& s) {
    s.Get("/bytes", [&](const httplib::Request& request, httplib::Response& response) {
      seen.record(request);
      // The content is passed as a std::string, which carries its own length, so the NUL at index
      // 0 does not cut the body to nothing.
      response.set_content(allByteValues(), "application/octet-stream");
    });
  });
  const std::string url = server.url("/bytes");
  // The value of X-Probe holds a space and a second colon: only the first colon may separate name
  // from value, so the server has to see "a b:c" whole.
  Completion completion = fetch(url, HttpRequest::Type::Get, {},
                                {"Content-Type: application/json; charset=utf-8", "X-Probe: a b:c"});

  EXPECT_TRUE(completion.succeed);
  EXPECT_EQ(completion.code, 200);
  EXPECT_EQ(completion.body, allByteValues());
  EXPECT_EQ(completion.error, "");
  EXPECT_EQ(completion.tag, "tag:" + url);
  // The fixture notes the thread inside the callback. It equals the test's thread only if the
  // completion was queued and run by the drain in fetch, not called straight from a worker.
  EXPECT_EQ(completion.thread, std::this_thread::get_id());
  EXPECT_EQ(seen.method, "GET");
  EXPECT_EQ(seen.header("Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(seen.header("X-Probe"), "a b:c");
}

struct PostCase {
  // Becomes the last part of the test's name, so gtest needs it unique in the suite and free of
  // spaces and punctuation.
  const char* name;
  std::string body;
};

class HttpPostTest : public HttpClientTest, public ::testing::WithParamInterface<PostCase> {};

TEST_P(HttpPostTest, PostBodyArrivesAndComesBackByteForByte) {
  Seen seen;
  LocalHttpServer server([&](httplib::Server& s) {
    s.Post("/echo", [&](const httplib::Request& request, httplib::Response& response) {
      seen.record(request);
      // Echoing the body lets one request check both directions: seen.body is what was uploaded,
      // completion.body what came back.
      response.set_content(request.body, "application/octet-stream");
    });
  });
  const std::string& body = GetParam().body;
  Completion completion = fetch(server.url("/echo"), HttpRequest::Type::Post, bytesOf(body),
                                {"Content-Type: application/json; charset=utf-8"});

  EXPECT_TRUE(completion.succeed) << completion.error;
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.header("Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(seen.body.size(), body.size());
  // The bodies are compared inside EXPECT_TRUE because EXPECT_EQ would print both on a mismatch,
  // up to 262,400 bytes each. The size check before it still gives a readable hint.
  EXPECT_TRUE(seen.body == body);
  EXPECT_TRUE(completion.body == body);
}

// The bodies run from no bytes at all to 256 * 1024 + 256 = 262,400. The two that contain every
// byte value would come out short if any step treated the data as a C string.
INSTANTIATE_TEST_SUITE_P(
    Bodies, HttpPostTest,
    ::testing::Values(PostCase{"Empty", ""},
                      PostCase{"SingleQuotedTemplate", "{'UpdateDate': '', 'BrandKey': 'k\xc3\xa9y'}"},
                      PostCase{"EveryByteValue", allByteValues()},
                      // Large enough that a client waiting for "100 Continue" would stall.
                      PostCase{"QuarterMegabyte", std::string(256 * 1024, 'x') + allByteValues()}),
    [](const auto& info) { return std::string(info.param.name); });

struct StatusCase {
  int status;
  bool succeed;
};

class HttpStatusTest : public HttpClientTest, public ::testing::WithParamInterface<StatusCase> {};

// An error status is still a complete answer: the code and the page are delivered as for a
// success, and only the succeed flag and the error text differ. A 404 gives succeed false, code
// 404, body "page 404" and an error that mentions 404.
TEST_P(HttpStatusTest, OnlyA2xxStatusIsASuccessAndEveryStatusKeepsItsCodeAndBody) {
  const int status = GetParam().status;
  LocalHttpServer server([&](httplib::Server& s) {
    s.Get("/status", [&](const httplib::Request&, httplib::Response& response) {
      response.status = status;
      response.set_content("page " + std::to_string(status), "text/plain");
    });
  });
  Completion completion = fetch(server.url("/status"));

  EXPECT_EQ(completion.succeed, GetParam().succeed);
  EXPECT_EQ(completion.code, status);
  EXPECT_EQ(completion.body, "page " + std::to_string(status));
  if (GetParam().succeed) {
    EXPECT_EQ(completion.error, "");
  } else {
    EXPECT_THAT(completion.error, HasSubstr(std::to_string(status)));
  }
}

// 200 and 299 are the two ends of the success range. The status itself is the test name, so a
// status can be listed only once.
INSTANTIATE_TEST_SUITE_P(Statuses, HttpStatusTest,
                         ::testing::Values(StatusCase{200, true}, StatusCase{201, true},
                                           StatusCase{299, true}, StatusCase{404, false},
                                           StatusCase{500, false}, StatusCase{403, false}),
                         [](const auto& info) { return std::to_string(info.param.status); });

struct UnreachableCase {
  const char* name;
  // A function, not a string, so that the address is made when the test body runs. The refused
  // port is then looked up just before it is used, not while the suites are being registered.
  std::function<std::string()> url;
};

class HttpTransportFailureTest : public HttpClientTest,
                                 public ::testing::WithParamInterface<UnreachableCase> {};

TEST_P(HttpTransportFailureTest, FailsWithoutAStatusAndSaysWhy) {
  Completion completion = fetch(GetParam().url());

  EXPECT_FALSE(completion.succeed);
  // Zero means that a completion came but no HTTP status did. Had no completion arrived, fetch
  // would have returned a default Completion, whose code is -1.
  EXPECT_EQ(completion.code, 0);
  EXPECT_EQ(completion.body, "");
  EXPECT_NE(completion.error, "");
  EXPECT_EQ(completion.thread, std::this_thread::get_id());
}

INSTANTIATE_TEST_SUITE_P(
    Urls, HttpTransportFailureTest,
    ::testing::Values(UnreachableCase{"RefusedPort",
                                      [] {
                                        return "http://127.0.0.1:" +
                                               std::to_string(RawSocketServer::closedPort()) + "/";
                                      }},
                      UnreachableCase{"EmptyUrl", [] { return std::string(); }},
                      UnreachableCase{"NotAUrl", [] { return std::string("http://[not a url"); }},
                      UnreachableCase{"FileScheme", [] { return std::string("file:///etc/hostname"); }},
                      UnreachableCase{"FtpScheme", [] { return std::string("ftp://127.0.0.1/list.json"); }},
                      UnreachableCase{"NoHost", [] { return std::string("http:///list.json"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// curl would take the first part for a host name (and here reach the server as if "http://" stood
// before it).
TEST_F(HttpClientTest, AnAddressWithoutASchemeIsNotFetched) {
  // Set by the handler, so it shows whether the request reached the server, which the client's own
  // report could not prove.
  bool served = false;
  LocalHttpServer server([&](httplib::Server& s) {
    s.Get("/list.json", [&](const httplib::Request&, httplib::Response& response) {
      served = true;
      response.set_content("[]", "application/json");
    });
  });
  const std::string withScheme = server.url("/list.json");
  Completion completion = fetch(withScheme.substr(withScheme.find("://") + 3));

  EXPECT_FALSE(completion.succeed);
  EXPECT_EQ(completion.code, 0);
  EXPECT_THAT(completion.error, HasSubstr("not an http or https address"));
  EXPECT_FALSE(served);
}

struct WebUrlCase {
  const char* url;
  bool web;
};

TEST(HttpRequestUrl, OnlyHttpAndHttpsAddressesWithAHostAreWebUrls) {
  // The first entry spells out its type so that the element type of the list can be deduced; the
  // bare braces after it could not supply it. The accepted addresses include an upper-case scheme,
  // user info and a bracketed IPv6 host. The last rejected ones have a proper scheme but nothing
  // where the host belongs: only a port, empty brackets or a query.
  for (const WebUrlCase c : {WebUrlCase{"http://a.test/img/car.png", true},
                             {"https://a.test", true},
                             {"HTTPS://A.TEST/x", true},
                             {"http://user@127.0.0.1:8080/x", true},
                             {"http://[::1]:8080/x", true},
                             {"noslash.png", false},
                             {"127.0.0.1:8080/img/car.png", false},
                             {"//a.test/car.png", false},
                             {"ftp://a.test/car.png", false},
                             {"file:///etc/hostname", false},
                             {"market://details?id=x", false},
                             {"httpx://a.test/", false},
                             {"http:/a.test/car.png", false},
                             {"http://", false},
                             {"http://:80/x", false},
                             {"http://[]/x", false},
                             {"http://?q", false},
                             {"", false}}) {
    EXPECT_EQ(HttpRequest::isWebUrl(c.url), c.web) << c.url;
  }
}

TEST_F(HttpClientTest, ARedirectIsFollowedOnlyToHttp) {
  LocalHttpServer server([&](httplib::Server& s) {
    // The redirect target is only a path, so the client has to resolve it against the address it
    // has just fetched.
    s.Get("/moved",
          [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/here"); });
    s.Get("/here", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("arrived", "text/plain");
    });
    s.Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
      // A client that followed this would read from the local disk on a server's word, so the
      // redirect must end as a failure.
      response.set_redirect("file:///etc/hostname");
    });
  });

  Completion followed = fetch(server.url("/moved"));
  EXPECT_TRUE(followed.succeed) << followed.error;
  EXPECT_EQ(followed.body, "arrived");

  Completion refused = fetch(server.url("/to-file"));
  EXPECT_FALSE(refused.succeed);
  EXPECT_THAT(refused.error, HasSubstr("file"));
}

TEST_F(HttpClientTest, AnHttpsPeerWithAnUntrustedCertificateIsRefused) {
  bool served = false;
  // The server is passed in as an SSLServer together with the "https" scheme, since url() builds
  // its addresses from the scheme text alone.
  LocalHttpServer server(
      [&](httplib::Server& s) {
        s.Get("/secret", [&](const httplib::Request&, httplib::Response& response) {
          served = true;
          response.set_content("secret", "text/plain");
        });
      },
      std::make_unique<httplib::SSLServer>(SELF_SIGNED_CERT, SELF_SIGNED_KEY), "https");
  Completion completion = fetch(server.url("/secret"));

  EXPECT_FALSE(completion.succeed);
  EXPECT_EQ(completion.code, 0);
  EXPECT_EQ(completion.body, "");
  EXPECT_NE(completion.error, "");
  // The refusal has to come during the TLS handshake, before the request is sent, so the handler
  // never runs.
  EXPECT_FALSE(served);
}

TEST_F(HttpClientTest, APeerThatAcceptsAndNeverAnswersTripsTheStallGuardNotTheConnectTimeOut) {
  RawSocketServer server([](int fd) {
    RawSocketServer::readRequestHead(fd);
    // Blocks until the client hangs up. Returning at once could let the connection end early, and
    // the test would then see a closed connection instead of a stall.
    RawSocketServer::readUntilClosed(fd);
  });
  HttpClient::getInstance()->setTimeoutForConnect(90);
  // Both settings live on the shared client and are made before the request goes out. The fixture
  // destroys that client around each test, so the one-second guard does not carry over to the
  // next.
  HttpClient::getInstance()->setTimeoutForStall(1);

  // The wait is far below the 90 s connect time-out: only the stall guard can end the request.
  auto slot = send(server.url("/silent"));
  // An assertion that ends the test, because the lines below dereference the optional and it is
  // empty when no completion came.
  ASSERT_TRUE(drainUntil([&] { return slot->has_value(); }, std::chrono::seconds(30)));

  EXPECT_FALSE((*slot)->succeed);
  EXPECT_EQ((*slot)->code, 0);
  EXPECT_NE((*slot)->error, "");
}

TEST_F(HttpClientTest, AConnectionClosedInTheMiddleOfTheBodyIsAFailure) {
  RawSocketServer server([](int fd) {
    RawSocketServer::readRequestHead(fd);
    // Announces 1000 bytes and sends 10, so 990 are missing when the socket is shut down. The
    // status line says 200, yet a body cut short must not pass for a success.
    RawSocketServer::sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nonly ten b");
    ::shutdown(fd, SHUT_RDWR);
  });
  Completion completion = fetch(server.url("/cut"));

  EXPECT_FALSE(completion.succeed);
  EXPECT_NE(completion.error, "");
}

// The last two members have defaults, so a row with four values tests the client's limit of 4096
// alone.
struct SizeCase {
  const char* name;
  bool chunked;  // no Content-Length: the limit has to be enforced while receiving
  std::size_t bodySize;
  bool succeed;
  std::size_t clientLimit = 4096;
  std::size_t requestLimit = 0;  // the client's
};

// gtest finds this by argument type and prints the case's name in its messages; without it a
// struct like this is shown as raw bytes.
void PrintTo(const SizeCase& c, std::ostream* out) {
  *out << c.name;
}

class HttpSizeLimitTest : public HttpClientTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(HttpSizeLimitTest, ABodyOverTheLimitFailsTheRequest) {
  const SizeCase& size = GetParam();
  // The handler and the chunk provider hold references to this string. It is declared before the
  // server, so it is destroyed after the server has stopped and joined its thread.
  const std::string body(size.bodySize, 'b');
  LocalHttpServer server([&](httplib::Server& s) {
    s.Get("/big", [&](const httplib::Request&, httplib::Response& response) {
      if (!size.chunked) {
        // This way the response carries a Content-Length, so the client can learn the size before
        // any of the body arrives.
        response.set_content(body, "application/octet-stream");
        return;
      }
      // The provider is called again and again with the number of bytes written so far. 100,000
      // bytes go out as 195 pieces of 512 and a last one of 160; the next call finds the offset at
      // the end and closes the body.
      response.set_chunked_content_provider(
          "application/octet-stream", [&](std::size_t offset, httplib::DataSink& sink) {
            if (offset >= body.size()) {
              sink.done();
              return true;
            }
            sink.write(body.data() + offset, std::min<std::size_t>(512, body.size() - offset));
            return true;
          });
    });
  });
  HttpClient::getInstance()->setMaxResponseSize(size.clientLimit);
  // Read by the fixture's send() when it builds the request, so it has to be set before fetch.
  // Zero leaves the client's limit in charge.
  requestSizeLimit_ = size.requestLimit;
  Completion completion = fetch(server.url("/big"));

  EXPECT_EQ(completion.succeed, size.succeed) << completion.error;
  if (size.succeed) {
    EXPECT_EQ(completion.body, body);
  } else {
    // In every failing row the smaller of the limits in force is 4096, whether it comes from the
    // client or from the request, so one number fits them all.
    EXPECT_THAT(completion.error, HasSubstr("4096"));
    // Whatever part of the body is handed over with the failure must stay within the limit too.
    EXPECT_LE(completion.body.size(), 4096u);
  }
}

// The smaller limit wins when a request sets its own. A body of exactly 4096 bytes passes and 4097
// fails, so the limit itself is still allowed.
INSTANTIATE_TEST_SUITE_P(
    Bodies, HttpSizeLimitTest,
    ::testing::Values(SizeCase{"ExactlyAtTheLimit", false, 4096, true},
                      SizeCase{"ChunkedAtTheLimit", true, 4096, true},
                      SizeCase{"OverTheLimitWithLength", false, 4097, false},
                      SizeCase{"FarOverTheLimitChunked", true, 100000, false},
                      // A request's own limit under the client's default one.
                      SizeCase{"AtTheRequestsLimit", true, 4096, true, 1u << 20, 4096},
                      SizeCase{"OverTheRequestsLimitWithLength", false, 4097, false, 1u << 20, 4096},
                      SizeCase{"OverTheRequestsLimitChunked", true, 100000, false, 1u << 20, 4096},
                      // The client's limit caps a request's larger one.
                      SizeCase{"OverTheClientsLimitUnderTheRequests", true, 100000, false, 4096, 1u << 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, DefaultLimitsAreSetAndAConnectTimeOutApplies) {
  // The fixture has just destroyed the previous instance, so these are the values of a newly made
  // client and not leftovers of another test.
  HttpClient* client = HttpClient::getInstance();
  EXPECT_EQ(client->getTimeoutForConnect(), HttpClient::kDefaultConnectTimeoutSeconds);
  EXPECT_EQ(client->getTimeoutForStall(), 60);
  EXPECT_EQ(client->getMaxResponseSize(), 32u * 1024 * 1024);
  client->setTimeoutForConnect(90);
  EXPECT_EQ(client->getTimeoutForConnect(), 90);
}
