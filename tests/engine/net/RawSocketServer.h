#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A bare TCP server on 127.0.0.1 for the misbehaving peers an HTTP library would not play: each
// accepted connection runs `handler(fd)` on a thread of its own. On destruction every connection
// is shut down (blocked reads return) and every thread joined.
class RawSocketServer {
 public:
  using Handler = std::function<void(int fd)>;

  explicit RawSocketServer(Handler handler);
  ~RawSocketServer();
  RawSocketServer(const RawSocketServer&) = delete;
  RawSocketServer& operator=(const RawSocketServer&) = delete;

  std::string url(const std::string& path) const;
  // Waits (up to `timeout`) until `count` connections have been accepted.
  bool waitForConnections(std::size_t count, std::chrono::seconds timeout = std::chrono::seconds(20));

  // Handler building blocks
  // Reads until the end of the request head ("\r\n\r\n") or the peer closes; the head read.
  static std::string readRequestHead(int fd);
  // Reads until the peer closes the connection (the client gave up).
  static void readUntilClosed(int fd);
  static void sendAll(int fd, const std::string& bytes);

  // A port on 127.0.0.1 nobody listens on.
  static int closedPort();

 private:
  void acceptLoop();

  Handler handler_;
  int listenFd_ = -1;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable accepted_;
  std::vector<int> connections_;
  std::vector<std::thread> workers_;
  bool stopping_ = false;
  std::thread acceptThread_;
};
