/*
 * Accepts loopback connections on one thread and hands each to the handler on a further thread.
 * The mutex guards the connection list, the worker list and the stop flag. Descriptors stay open
 * until every thread is joined, so a handler cannot end up using a number the system has reused.
 */
#include "RawSocketServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

int listenOnLoopback(int* port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free port, which getsockname reads back below.
  address.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0) {
    ::close(fd);
    throw std::runtime_error("bind/listen");
  }
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  *port = ntohs(address.sin_port);
  return fd;
}

}  // namespace

RawSocketServer::RawSocketServer(Handler handler) : handler_(std::move(handler)) {
  // Listening starts before the thread does, so a client may connect as soon as the constructor
  // returns.
  listenFd_ = listenOnLoopback(&port_);
  acceptThread_ = std::thread([this] { acceptLoop(); });
}

RawSocketServer::~RawSocketServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (int fd : connections_) ::shutdown(fd, SHUT_RDWR);
  }
  ::shutdown(listenFd_, SHUT_RDWR);  // wakes the blocked accept
  // Joined first: the accept thread is what adds workers, so afterwards the lists are stable
  // without the lock.
  acceptThread_.join();
  for (auto& worker : workers_) worker.join();
  for (int fd : connections_) ::close(fd);
  ::close(listenFd_);
}

void RawSocketServer::acceptLoop() {
  for (;;) {
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    std::lock_guard lock(mutex_);
    if (fd < 0 || stopping_) {
      // A connection accepted during shutdown is not in the list, so it is closed here.
      if (fd >= 0) ::close(fd);
      return;
    }
    connections_.push_back(fd);
    workers_.emplace_back([this, fd] { handler_(fd); });
    accepted_.notify_all();
  }
}

std::string RawSocketServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

bool RawSocketServer::waitForConnections(std::size_t count, std::chrono::seconds timeout) {
  std::unique_lock lock(mutex_);
  // Closed connections stay in the list, so this counts all accepted so far.
  return accepted_.wait_for(lock, timeout, [&] { return connections_.size() >= count; });
}

std::string RawSocketServer::readRequestHead(int fd) {
  std::string head;
  char buffer[1024];
  // Searches the whole text because the terminator may be split between reads.
  while (head.find("\r\n\r\n") == std::string::npos) {
    ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    head.append(buffer, std::size_t(got));
  }
  return head;
}

void RawSocketServer::readUntilClosed(int fd) {
  char buffer[1024];
  while (::recv(fd, buffer, sizeof buffer, 0) > 0) {
  }
}

void RawSocketServer::sendAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // send may take only part of the data. MSG_NOSIGNAL turns a vanished peer into an error
    // instead of SIGPIPE.
    ssize_t put = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (put <= 0) return;
    sent += std::size_t(put);
  }
}

int RawSocketServer::closedPort() {
  int port = 0;
  int fd = listenOnLoopback(&port);
  ::close(fd);
  return port;
}
