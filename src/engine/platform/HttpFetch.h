// HTTP(S) downloads off the main thread with the limits outside input needs: only http and
// https, a few redirects that never change the scheme, a byte cap enforced while the body
// arrives (a chunked body has no size up front), connect and total timeouts, TLS verification
// on. One worker thread runs the transfers; their results wait in a queue that the main thread
// empties with Poll(), so every completion runs on the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace eng::platform {

struct HttpRequest {
    std::string url;
    /// Bytes of body accepted; a longer body fails the transfer (usually 64 KB).
    size_t maxBytes = 64 * 1024;
    long connectTimeoutMs = 5000;
    /// Whole transfer, redirects included.
    long totalTimeoutMs = 15000;
    /// Redirects followed, each to the scheme of the first address only.
    long maxRedirects = 3;
};

struct HttpResult {
    bool ok = false;  ///< a 2xx answer whose whole body arrived within the limits
    long status = 0;  ///< HTTP status of the last answer (0 when none arrived)
    std::string body;
    std::string error;  ///< why it failed, for the log
    std::string finalUrl;
};

/// False (with the reason) for anything but an http:// or https:// address with a host.
bool IsFetchableUrl(const std::string& url, std::string* why = nullptr);

class HttpFetcher {
  public:
    using Done = std::function<void(const HttpResult&)>;

    HttpFetcher();
    /// Aborts the transfer in progress and drops queued ones; their callbacks never run.
    ~HttpFetcher();
    HttpFetcher(const HttpFetcher&) = delete;
    HttpFetcher& operator=(const HttpFetcher&) = delete;

    /// Queues a download; `done` runs inside a later Poll(). A refused address completes with
    /// ok false at the next Poll() without touching the network.
    void Fetch(HttpRequest request, Done done);
    /// Runs the callbacks of finished downloads on the caller's thread; returns how many ran.
    int Poll();
    /// Downloads queued or running whose callbacks have not run yet.
    int Pending() const;

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

/// The transfer itself, blocking (the worker's body; benchmarks and tools may call it).
HttpResult FetchBlocking(const HttpRequest& request, const std::function<bool()>& cancelled = {});

}  // namespace eng::platform
