#pragma once

// A web server's stand-in on the loopback: a listening socket whose thread
// accepts every connection and closes it at once, counting it, so that a
// reader that tries to fetch from it fails at once instead of waiting, and the
// test can tell whether anything connected.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace quarn::test {

class LoopbackServer
{
public:
    LoopbackServer()
    {
        mSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (mSocket < 0 || ::bind(mSocket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::listen(mSocket, 16) != 0
            || ::getsockname(mSocket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        mPort = ntohs(address.sin_port);
        mThread = std::thread([this] {
            while (!mStop) {
                pollfd waiting{mSocket, POLLIN, 0};
                if (::poll(&waiting, 1, 20) <= 0)
                    continue;
                const int connection = ::accept(mSocket, nullptr, nullptr);
                if (connection >= 0) {
                    ++mConnections;
                    ::close(connection);
                }
            }
        });
    }
    ~LoopbackServer()
    {
        mStop = true;
        if (mThread.joinable())
            mThread.join();
        if (mSocket >= 0)
            ::close(mSocket);
    }
    LoopbackServer(const LoopbackServer &) = delete;
    LoopbackServer &operator=(const LoopbackServer &) = delete;

    bool listening() const { return mPort != 0; }
    // "http://127.0.0.1:<port>/"
    std::string url() const { return "http://127.0.0.1:" + std::to_string(mPort) + "/"; }
    int connections() const { return mConnections; }

private:
    int mSocket = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    std::atomic<int> mConnections{0};
    std::thread mThread;
};

} // namespace quarn::test
