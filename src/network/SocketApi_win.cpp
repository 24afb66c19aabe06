// Winsock behind the POSIX-shaped calls: started once, its error numbers turned into errno values
// (which the connection reports in the Windows Sockets numbering again).
#include <winsock2.h>
#include <ws2tcpip.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>

#include "network/SocketApi.h"

namespace sock {
namespace {

// Winsock's number and the errno the connection's logic expects for it.
constexpr std::pair<int, int> Errors[] = {
    {WSAEINTR, EINTR},
    {WSAEBADF, EBADF},
    {WSAEACCES, EACCES},
    {WSAEFAULT, EFAULT},
    {WSAEINVAL, EINVAL},
    {WSAEMFILE, EMFILE},
    {WSAEWOULDBLOCK, EWOULDBLOCK},
    {WSAEINPROGRESS, EINPROGRESS},
    {WSAEALREADY, EALREADY},
    {WSAENOTSOCK, ENOTSOCK},
    {WSAEDESTADDRREQ, EDESTADDRREQ},
    {WSAEMSGSIZE, EMSGSIZE},
    {WSAEPROTOTYPE, EPROTOTYPE},
    {WSAENOPROTOOPT, ENOPROTOOPT},
    {WSAEPROTONOSUPPORT, EPROTONOSUPPORT},
    {WSAEOPNOTSUPP, EOPNOTSUPP},
    {WSAEAFNOSUPPORT, EAFNOSUPPORT},
    {WSAEADDRINUSE, EADDRINUSE},
    {WSAEADDRNOTAVAIL, EADDRNOTAVAIL},
    {WSAENETDOWN, ENETDOWN},
    {WSAENETUNREACH, ENETUNREACH},
    {WSAENETRESET, ENETRESET},
    {WSAECONNABORTED, ECONNABORTED},
    {WSAECONNRESET, ECONNRESET},
    {WSAENOBUFS, ENOBUFS},
    {WSAEISCONN, EISCONN},
    {WSAENOTCONN, ENOTCONN},
    {WSAESHUTDOWN, EPIPE},
    {WSAETIMEDOUT, ETIMEDOUT},
    {WSAECONNREFUSED, ECONNREFUSED},
    {WSAELOOP, ELOOP},
    {WSAENAMETOOLONG, ENAMETOOLONG},
    {WSAEHOSTUNREACH, EHOSTUNREACH},
};

int ErrnoOf(int wsa) {
    for (const auto& [w, e] : Errors)
        if (w == wsa) return e;
    return EIO;
}

int Fail() {
    errno = ErrnoOf(::WSAGetLastError());
    return -1;
}

SOCKET S(int fd) {
    return static_cast<SOCKET>(fd);
}

}  // namespace

void Startup() {
    static std::once_flag once;
    std::call_once(once, [] {
        WSADATA data{};
        ::WSAStartup(MAKEWORD(2, 2), &data);
    });
}

std::optional<Address> Resolve(const std::string& host, bool numericOnly, std::string& error) {
    Startup();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = numericOnly ? AI_NUMERICHOST : 0;
    addrinfo* list = nullptr;
    const int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &list);
    if (rc != 0) {
        error = ::gai_strerrorA(rc);
        return std::nullopt;
    }
    std::optional<Address> found;
    for (addrinfo* ai = list; ai != nullptr; ai = ai->ai_next) {
        if (ai->ai_family != AF_INET && ai->ai_family != AF_INET6) continue;
        if (ai->ai_addrlen > sizeof(Address::bytes)) continue;
        Address a;
        std::memcpy(a.bytes, ai->ai_addr, ai->ai_addrlen);
        a.length = static_cast<int>(ai->ai_addrlen);
        a.family = ai->ai_family;
        a.v6 = ai->ai_family == AF_INET6;
        found = a;
        break;
    }
    ::freeaddrinfo(list);
    return found;
}

std::string ToString(const Address& a) {
    char text[INET6_ADDRSTRLEN] = {};
    if (a.length == 0) return text;
    if (a.v6)
        ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(a.bytes)->sin6_addr, text, sizeof text);
    else
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a.bytes)->sin_addr, text, sizeof text);
    return text;
}

void SetPort(Address& a, int port) {
    const auto p = ::htons(static_cast<u_short>(port));
    if (a.v6)
        reinterpret_cast<sockaddr_in6*>(a.bytes)->sin6_port = p;
    else
        reinterpret_cast<sockaddr_in*>(a.bytes)->sin_port = p;
}

int Open(const Address& a) {
    Startup();
    // Not handed to child processes, as SOCK_CLOEXEC on POSIX.
    const SOCKET s = ::WSASocketW(a.family, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (s == INVALID_SOCKET) return Fail();
    u_long nonBlocking = 1;
    if (::ioctlsocket(s, FIONBIO, &nonBlocking) != 0) {
        Fail();
        const int saved = errno;
        ::closesocket(s);
        errno = saved;
        return -1;
    }
    return static_cast<int>(s);
}

int Connect(int fd, const Address& to) {
    if (::connect(S(fd), reinterpret_cast<const sockaddr*>(to.bytes), to.length) == 0) return 0;
    Fail();
    // A non-blocking connect under way says "would block" on Windows.
    if (errno == EWOULDBLOCK) errno = EINPROGRESS;
    return -1;
}

int PollOne(int fd, short events, int timeoutMs, short* revents) {
    WSAPOLLFD pfd{
        S(fd),
        static_cast<SHORT>(((events & PollIn) ? POLLRDNORM : 0) | ((events & PollOut) ? POLLWRNORM : 0)), 0};
    const int ready = ::WSAPoll(&pfd, 1, timeoutMs);
    if (ready < 0) return Fail();
    if (revents)
        *revents = static_cast<short>(((pfd.revents & POLLRDNORM) ? PollIn : 0) |
                                      ((pfd.revents & POLLWRNORM) ? PollOut : 0) |
                                      ((pfd.revents & (POLLHUP | POLLERR)) ? PollHangUp : 0));
    return ready;
}

int PendingError(int fd) {
    int err = 0;
    int len = sizeof err;
    if (::getsockopt(S(fd), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&err), &len) != 0) {
        Fail();
        return errno;
    }
    return err == 0 ? 0 : ErrnoOf(err);
}

void SetNoDelay(int fd) {
    BOOL on = TRUE;
    ::setsockopt(S(fd), IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
}

long Send(int fd, const void* data, std::size_t size) {
    const int n = ::send(S(fd), static_cast<const char*>(data), static_cast<int>(size), 0);
    return n < 0 ? Fail() : n;
}

long Receive(int fd, void* data, std::size_t size) {
    const int n = ::recv(S(fd), static_cast<char*>(data), static_cast<int>(size), 0);
    return n < 0 ? Fail() : n;
}

void ShutdownBoth(int fd) {
    ::shutdown(S(fd), SD_BOTH);
}

void Close(int fd) {
    ::closesocket(S(fd));
}

int WsaNumber(int e) {
    for (const auto& [wsa, posix] : Errors)
        if (posix == e) return wsa;
    if (e == EAGAIN) return WSAEWOULDBLOCK;
    return 10000 + e;
}

}  // namespace sock
