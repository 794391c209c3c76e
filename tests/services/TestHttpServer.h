// A small HTTP/1.1 server of the test's own on 127.0.0.1 (a free port), on a thread inside the
// test process. Each path answers with a canned reply; "stall" replies never come.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Serves scripted replies from construction to destruction. One thread runs Accept, which starts a
// Serve thread for each connection; Serve reads the request head, counts its path and lets the
// matching handler write the raw reply. The test thread may add handlers or read counts meanwhile,
// as both maps are guarded by one mutex. The destructor joins every thread, so a handler that
// waits must watch the stop flag.
class TestHttpServer {
  public:
    /// Writes the whole reply to the socket (status line, headers and body).
    using Handler = std::function<void(int fd, const std::atomic<bool>& stop)>;

    TestHttpServer() {
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel choose, so the number is known only from getsockname after bind.
        a.sin_port = 0;
        bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        listen(listen_, 16);
        thread_ = std::thread([this] { Accept(); });
    }
    ~TestHttpServer() {
        stop_ = true;
        // The accepting thread goes first: it alone appends to connections_, so the list is final
        // when the loop below walks it.
        thread_.join();
        for (auto& t : connections_) t.join();
        close(listen_);
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    void On(const std::string& path, Handler h) {
        std::lock_guard lock(mutex_);
        handlers_[path] = std::move(h);
    }
    /// A 200 answer with this body.
    void Json(const std::string& path, const std::string& body) {
        // The body is captured by copy because the handler runs later, on a connection's thread.
        On(path, [body](int fd, const std::atomic<bool>&) {
            Send(fd, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                         std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        });
    }
    int Requests(const std::string& path) {
        std::lock_guard lock(mutex_);
        // A path not asked for yet reads as 0. Requests are counted before the reply is written,
        // so a count can rise before the client has its answer.
        return counts_[path];
    }

    static bool Send(int fd, const std::string& data) {
        size_t sent = 0;
        while (sent < data.size()) {
            // One send may take only part of the data. MSG_NOSIGNAL turns a client that hung up
            // into a false return instead of a SIGPIPE that would end the test process.
            ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += size_t(n);
        }
        return true;
    }

  private:
    void Accept() {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            // Waiting at most 20 ms at a time lets the loop notice stop_; a blocking accept would
            // hang the destructor's join.
            if (poll(&p, 1, 20) <= 0) continue;
            int fd = accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            connections_.emplace_back([this, fd] { Serve(fd); });
        }
    }
    void Serve(int fd) {
        std::string request;
        char buf[2048];
        // The head may come in several pieces, so reading goes on until its blank line.
        while (request.find("\r\n\r\n") == std::string::npos && !stop_) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, size_t(n));
        }
        // For "GET /config HTTP/1.1" the spaces are at 3 and 11, so 7 characters from index 4 give
        // "/config".
        size_t sp = request.find(' ');
        std::string path = sp == std::string::npos
                               ? ""
                               : request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
        Handler h;
        {
            // The handler is copied under the lock and run after it is released, so a stalled
            // reply does not block On, Requests or other connections.
            std::lock_guard lock(mutex_);
            ++counts_[path];
            auto it = handlers_.find(path);
            if (it != handlers_.end()) h = it->second;
        }
        if (h)
            h(fd, stop_);
        else
            Send(fd, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        close(fd);
    }

    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<std::thread> connections_;
    std::mutex mutex_;
    std::map<std::string, Handler> handlers_;
    std::map<std::string, int> counts_;
};
