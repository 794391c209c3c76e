/*
 * Downloads http and https addresses with libcurl, either blocking the caller or through one
 * background worker. Fetch queues a job, the worker runs it with FetchBlocking and stores the
 * result, and Poll hands finished results to their callbacks on the thread that calls it. The
 * queue, the finished list and the pending count are shared under one mutex, which is held neither
 * during a download nor during a callback. Callbacks therefore run only if the owner keeps calling
 * Poll.
 */
#include "engine/platform/HttpFetch.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace eng::platform {
namespace {

std::string SchemeOf(const std::string& url) {
    size_t colon = url.find("://");
    if (colon == std::string::npos) return "";
    std::string s = url.substr(0, colon);
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void GlobalInit() {
    // libcurl's global setup belongs to the whole process, and several threads may arrive here at
    // once, so call_once runs it a single time and makes the others wait.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    std::string* body;
    size_t maxBytes;
    bool overflow = false;
    const std::function<bool()>* cancelled;
};

size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // Tested before appending, so the body never grows past maxBytes: with 90 bytes held and a
    // limit of 100, a block of 20 is refused whole.
    if (t->body->size() + n > t->maxBytes) {
        t->overflow = true;
        return 0;  // curl stops the transfer with CURLE_WRITE_ERROR
    }
    t->body->append(data, n);
    return n;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // A nonzero return makes curl abort the transfer. An empty function means the download cannot
    // be cancelled.
    return (*t->cancelled && (*t->cancelled)()) ? 1 : 0;
}

}  // namespace

bool IsFetchableUrl(const std::string& url, std::string* why) {
    std::string scheme = SchemeOf(url);
    if (scheme != "http" && scheme != "https") {
        if (why) *why = "only http and https addresses are fetched";
        return false;
    }
    if (url.size() <= scheme.size() + 3 || url[scheme.size() + 3] == '/') {
        if (why) *why = "the address has no host";
        return false;
    }
    for (char c : url) {
        // The cast keeps bytes above 127 from turning negative where char is signed, which would
        // make them look like control characters.
        if (static_cast<unsigned char>(c) <= ' ') {
            if (why) *why = "the address holds spaces or control characters";
            return false;
        }
    }
    return true;
}

HttpResult FetchBlocking(const HttpRequest& request, const std::function<bool()>& cancelled) {
    HttpResult r;
    std::string why;
    if (!IsFetchableUrl(request.url, &why)) {
        r.error = why;
        return r;
    }
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "curl_easy_init failed";
        return r;
    }
    // Redirects stay on the scheme of the first address: https never drops to http, and
    // nothing ever reaches file:// or another protocol.
    const std::string scheme = SchemeOf(request.url);
    // Holds pointers to r.body and to the caller's function, so both must outlive
    // curl_easy_perform.
    Transfer t{&r.body, request.maxBytes, false, &cancelled};
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, scheme.c_str());
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, scheme.c_str());
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, request.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.totalTimeoutMs);
    // Keeps curl from using signals for its timeouts, which is needed because downloads run on a
    // worker thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Lets curl refuse early when the server announces its size; Write enforces the same limit on
    // the bytes that really arrive.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBytes));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Wreckdoll/" WRECKDOLL_VERSION);
    CURLcode rc = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    char* final = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &final) == CURLE_OK && final)
        r.finalUrl = final;
    curl_easy_cleanup(curl);
    // Overflow is tested first because curl reports it only as a write error, which would hide the
    // real reason.
    if (t.overflow || rc == CURLE_FILESIZE_EXCEEDED) {
        r.error = "the answer is longer than " + std::to_string(request.maxBytes) + " bytes";
    } else if (rc != CURLE_OK) {
        r.error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
    } else if (r.status < 200 || r.status >= 300) {
        r.error = "HTTP status " + std::to_string(r.status);
    } else {
        r.ok = true;
    }
    // A failed request leaves no partial data or error page in the body; status and finalUrl stay
    // for the caller to inspect.
    if (!r.ok) r.body.clear();
    return r;
}

// [SECTION] worker and completion queue

struct HttpFetcher::Shared {
    struct Job {
        HttpRequest request;
        Done done;
    };
    struct Finished {
        HttpResult result;
        Done done;
    };
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    std::vector<Finished> finished;
    std::atomic<bool> stop{false};
    // Requests passed to Fetch whose results Poll has not yet taken: queued, running or finished.
    int pending = 0;
    std::thread worker;

    void Run() {
        std::function<bool()> cancelled = [this] { return stop.load(); };
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return stop || !jobs.empty(); });
                // Stop wins over waiting jobs, so those left in the queue are not started.
                if (stop) return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            // Runs without the lock, so Fetch, Poll and Pending need not wait for the network. The
            // cancel function reads stop, which lets a running transfer end early on shutdown.
            HttpResult result = FetchBlocking(job.request, cancelled);
            std::lock_guard lock(mutex);
            finished.push_back({std::move(result), std::move(job.done)});
        }
    }
};

HttpFetcher::HttpFetcher() : shared_(std::make_shared<Shared>()) {}

HttpFetcher::~HttpFetcher() {
    {
        std::lock_guard lock(shared_->mutex);
        // Set under the mutex so that the worker cannot test its wait condition, miss the change
        // and then sleep through the notify. The lock is released before join because the worker
        // needs it to finish.
        shared_->stop = true;
    }
    shared_->wake.notify_all();
    if (shared_->worker.joinable()) shared_->worker.join();
}

void HttpFetcher::Fetch(HttpRequest request, Done done) {
    std::string why;
    std::lock_guard lock(shared_->mutex);
    ++shared_->pending;
    // A refused address also goes through the finished list, so its callback runs from Poll like
    // the others and never inside Fetch.
    if (!IsFetchableUrl(request.url, &why)) {
        HttpResult refused;
        refused.error = why;
        shared_->finished.push_back({std::move(refused), std::move(done)});
        return;
    }
    // The thread starts with the first download, so a game that never fetches has none.
    if (!shared_->worker.joinable())
        shared_->worker = std::thread([s = shared_.get()] { s->Run(); });
    shared_->jobs.push_back({std::move(request), std::move(done)});
    shared_->wake.notify_one();
}

int HttpFetcher::Poll() {
    std::vector<Shared::Finished> ready;
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->finished.empty()) return 0;
        // Taking the list out under the lock lets callbacks run without it, so one may call Fetch
        // again without deadlock. With 3 pending and 2 ready, Pending() already gives 1 inside the
        // callbacks.
        ready.swap(shared_->finished);
        shared_->pending -= int(ready.size());
    }
    for (auto& f : ready)
        if (f.done) f.done(f.result);
    return int(ready.size());
}

int HttpFetcher::Pending() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->pending;
}

}  // namespace eng::platform
