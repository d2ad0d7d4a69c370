/*
 * Runs HTTP transfers on a single thread through one curl multi handle. `submit` puts a transfer
 * in a queue guarded by the mutex and wakes the loop, which turns it into an `Active` with its own
 * easy handle, lets curl advance the running ones and hands finished ones to `onDone_`. Only the
 * queue and the stop flag are shared under the mutex, so no lock is held while curl or the handler
 * runs. A status such as 404 still counts as a completed transfer here; judging it is left to the
 * receiver.
 */
#include "engine/net/CurlTransferThread.h"
#include "engine/base/StringFormat.h"
#include "engine/net/HttpRequest.h"

#include <curl/curl.h>

#include <strings.h>
#include <algorithm>
#include <array>
#include <cstdio>

namespace engine {

namespace {

// Only these schemes may be fetched, also after a redirect: no file://, no ftp://, no gopher://.
constexpr const char* kAllowedProtocols = "http,https";
// A chain of five redirects is followed; a sixth fails the transfer.
constexpr long kMaxRedirects = 5;

CURLM* asMulti(void* multi) {
  return static_cast<CURLM*>(multi);
}

// The function-local static runs curl's global set-up once, even if two threads get here together.
void initialiseCurlOnce() {
  static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
  (void)result;
}

// Compares only the first characters of each line, ignoring case. Pass the name with its colon:
// "Expect:" matches "expect: 100-continue" but not "Expect-CT: x".
bool hasHeader(const std::vector<std::string>& headers, const char* name) {
  const std::size_t length = std::char_traits<char>::length(name);
  return std::any_of(headers.begin(), headers.end(), [&](const std::string& line) {
    return line.size() >= length && strncasecmp(line.c_str(), name, length) == 0;
  });
}

}  // namespace

// One transfer with everything curl points to while it runs: the error buffer, the header list,
// the request body and this object itself as write target. It must therefore keep its address,
// which is why it lives behind a unique_ptr and cannot be copied.
struct CurlTransferThread::Active {
  HttpTransfer transfer;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::vector<char> body;
  bool bodyTooLarge = false;
  std::array<char, CURL_ERROR_SIZE> errorText{};

  explicit Active(HttpTransfer t) : transfer(std::move(t)) {}
  ~Active() {
    // The easy handle goes first, because it still refers to the header list.
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }
  Active(const Active&) = delete;
  Active& operator=(const Active&) = delete;

  static std::size_t receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto* self = static_cast<Active*>(user);
    const std::size_t bytes = size * count;
    // Checked before appending, so the body never exceeds the limit. With a limit of 10 and 8
    // bytes held, a chunk of 2 fits, while a chunk of 3 is refused whole and the body stays at 8.
    if (self->body.size() + bytes > self->transfer.maxResponseSize) {
      self->bodyTooLarge = true;
      return 0;  // any short count makes curl abort the transfer
    }
    self->body.insert(self->body.end(), data, data + bytes);
    return bytes;
  }

  bool configure() {
    easy = curl_easy_init();
    if (!easy) return false;
    // Set before the other options so that later failures can leave their text in the buffer.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText.data());
    // Keeps curl from using signals for time-outs, which do not mix with a multi-threaded process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Checked here, not left to curl, which takes an address without a scheme for a host name.
    if (!HttpRequest::isWebUrl(transfer.url)) {
      std::snprintf(errorText.data(), errorText.size(), "not an http or https address: %s",
                    transfer.url.c_str());
      return false;
    }
    if (curl_easy_setopt(easy, CURLOPT_URL, transfer.url.c_str()) != CURLE_OK) return false;
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
#else
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS, long(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to match the host name.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Connect time-out only: a slow but moving download may take as long as it needs, while a peer
    // that stops sending (slower than one byte a second for the stall time) fails the transfer.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, transfer.connectTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, transfer.stallTimeoutSeconds);
    // Refuses a body whose announced length is too large before it is downloaded; `receive`
    // catches those that announce none.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(transfer.maxResponseSize));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Active::receive);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    return configureMethod() && configureHeaders();
  }

  bool configureMethod() {
    if (!transfer.post) return curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L) == CURLE_OK;
    // A null POSTFIELDS would make curl ask its read callback for the body, so an empty one still
    // needs a real pointer.
    static const char kNoBody[] = "";
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(transfer.body.size()));
    // curl reads the body from our buffer, which lives as long as the transfer.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.body.empty() ? kNoBody : transfer.body.data());
    return true;
  }

  bool configureHeaders() {
    for (const std::string& line : transfer.headers) {
      if (!append(line.c_str())) return false;
    }
    // Without this curl waits for a "100 Continue" before sending larger bodies, which many
    // servers never send.
    if (transfer.post && !hasHeader(transfer.headers, "Expect:") && !append("Expect:")) return false;
    return !headers || curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers) == CURLE_OK;
  }

  bool append(const char* line) {
    // On failure curl returns null and leaves the old list intact; keeping the result apart lets
    // the destructor still free that list.
    curl_slist* extended = curl_slist_append(headers, line);
    if (!extended) return false;
    headers = extended;
    return true;
  }

  // Moves the body out, so call it once. The status stays 0 when no response arrived, and a failed
  // transfer hands over whatever part of the body it had received.
  HttpTransferResult result(CURLcode code) {
    HttpTransferResult out;
    out.id = transfer.id;
    out.transportOk = code == CURLE_OK;
    long status = 0;
    if (easy) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    out.status = int(status);
    out.body = std::move(body);
    if (!out.transportOk) out.error = describeFailure(code);
    return out;
  }

  std::string describeFailure(CURLcode code) const {
    // Aborting from `receive` reaches curl as a plain write error, so the flag is what identifies
    // the real cause.
    if (bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      return formatString("response body larger than %zu bytes", transfer.maxResponseSize);
    }
    return errorText[0] != '\0' ? std::string(errorText.data()) : std::string(curl_easy_strerror(code));
  }
};

CurlTransferThread::CurlTransferThread(DoneHandler onDone) : onDone_(std::move(onDone)) {
  initialiseCurlOnce();
  multi_ = curl_multi_init();
  // Started last, since `run` uses the multi handle at once.
  thread_ = std::thread([this] { run(); });
}

CurlTransferThread::~CurlTransferThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // Cuts the poll short. A wake-up sent while the thread is not polling is kept for its next poll,
  // so none is lost.
  if (multi_) curl_multi_wakeup(asMulti(multi_));
  thread_.join();
  // Only after the join, as the thread uses the handle until it ends.
  if (multi_) curl_multi_cleanup(asMulti(multi_));
}

void CurlTransferThread::submit(HttpTransfer transfer) {
  {
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(transfer));
  }
  if (multi_) curl_multi_wakeup(asMulti(multi_));
}

void CurlTransferThread::run() {
  for (;;) {
    std::vector<HttpTransfer> queued;
    {
      std::lock_guard lock(mutex_);
      // Tested before the queue is taken, so transfers still waiting at shutdown are dropped
      // unreported.
      if (stopping_) break;
      queued.swap(queued_);
    }
    startQueued(std::move(queued));
    if (!multi_) continue;
    int running = 0;
    curl_multi_perform(asMulti(multi_), &running);
    finishCompleted();
    // Sleeps until a socket is ready, curl's next timer is due, or `submit` / the destructor wakes it.
    curl_multi_poll(asMulti(multi_), nullptr, 0, 1000, nullptr);
  }
  // Handles must leave the multi handle before `~Active` cleans them up.
  for (auto& active : active_) curl_multi_remove_handle(asMulti(multi_), active->easy);
  active_.clear();
}

void CurlTransferThread::startQueued(std::vector<HttpTransfer> queued) {
  for (HttpTransfer& transfer : queued) {
    auto active = std::make_unique<Active>(std::move(transfer));
    if (!multi_ || !active->configure() || curl_multi_add_handle(asMulti(multi_), active->easy) != CURLM_OK) {
      // A transfer that cannot start is still reported, with status 0. Text already in the error
      // buffer, such as the address complaint from `configure`, takes precedence over the text for
      // this code.
      onDone_(active->result(CURLE_URL_MALFORMAT));
      continue;
    }
    active_.push_back(std::move(active));
  }
}

void CurlTransferThread::finishCompleted() {
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(asMulti(multi_), &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    // Read before the handle is removed, because the message does not outlive that call.
    const CURLcode code = message->data.result;
    curl_multi_remove_handle(asMulti(multi_), easy);
    auto it = std::find_if(active_.begin(), active_.end(), [easy](const auto& a) { return a->easy == easy; });
    if (it == active_.end()) continue;
    // Keeps the transfer alive past the erase, as `result` still queries its easy handle.
    std::unique_ptr<Active> done = std::move(*it);
    active_.erase(it);
    onDone_(done->result(code));
  }
}

}  // namespace engine
