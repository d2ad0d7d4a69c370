#pragma once

#include <httplib.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

// An HTTP server on 127.0.0.1 and a free port for the length of one test. The routes are set up
// before it starts listening; handlers run on the server's own threads.
class LocalHttpServer {
 public:
  // `server` may be an httplib::SSLServer, which makes the URLs https.
  explicit LocalHttpServer(const std::function<void(httplib::Server&)>& routes,
                           std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>(),
                           std::string scheme = "http")
      : server_(std::move(server)), scheme_(std::move(scheme)) {
    routes(*server_);
    // One request per connection: a kept-alive idle connection would hold up stop() for seconds.
    server_->set_keep_alive_max_count(1);
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only works on a running server; the socket already listens, so this is quick.
    while (!server_->is_running()) std::this_thread::yield();
  }
  ~LocalHttpServer() {
    server_->stop();
    thread_.join();
  }
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  std::string url(const std::string& path) const {
    return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  std::unique_ptr<httplib::Server> server_;
  std::string scheme_;
  int port_ = 0;
  std::thread thread_;
};
