#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "network/SocketApi.h"

namespace sock {

void Startup() {}

std::optional<Address> Resolve(const std::string& host, bool numericOnly, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = numericOnly ? AI_NUMERICHOST : 0;
    addrinfo* list = nullptr;
    const int rc = ::getaddrinfo(host.c_str(), nullptr, &hints, &list);
    if (rc != 0) {
        error = rc == EAI_SYSTEM ? std::generic_category().message(errno) : ::gai_strerror(rc);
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
    const auto p = htons(static_cast<std::uint16_t>(port));
    if (a.v6)
        reinterpret_cast<sockaddr_in6*>(a.bytes)->sin6_port = p;
    else
        reinterpret_cast<sockaddr_in*>(a.bytes)->sin_port = p;
}

int Open(const Address& a) {
    return ::socket(a.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
}

int Connect(int fd, const Address& to) {
    return ::connect(fd, reinterpret_cast<const sockaddr*>(to.bytes), static_cast<socklen_t>(to.length));
}

int PollOne(int fd, short events, int timeoutMs, short* revents) {
    pollfd pfd{fd, static_cast<short>(((events & PollIn) ? POLLIN : 0) | ((events & PollOut) ? POLLOUT : 0)),
               0};
    const int ready = ::poll(&pfd, 1, timeoutMs);
    if (revents)
        *revents = static_cast<short>(((pfd.revents & POLLIN) ? PollIn : 0) |
                                      ((pfd.revents & POLLOUT) ? PollOut : 0) |
                                      ((pfd.revents & (POLLHUP | POLLERR)) ? PollHangUp : 0));
    return ready;
}

int PendingError(int fd) {
    int err = 0;
    socklen_t len = sizeof err;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
    return err;
}

void SetNoDelay(int fd) {
    int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

long Send(int fd, const void* data, std::size_t size) {
    return ::send(fd, data, size, MSG_NOSIGNAL);
}

long Receive(int fd, void* data, std::size_t size) {
    return ::recv(fd, data, size, 0);
}

void ShutdownBoth(int fd) {
    ::shutdown(fd, SHUT_RDWR);
}

void Close(int fd) {
    ::close(fd);
}

int WsaNumber(int e) {
    // EPIPE (a send after the peer is gone) counts as the socket being shut down.
    static constexpr std::pair<int, int> Table[] = {
        {EINTR, 10004},         {EBADF, 10009},        {EACCES, 10013},          {EFAULT, 10014},
        {EINVAL, 10022},        {EMFILE, 10024},       {EAGAIN, 10035},          {EINPROGRESS, 10036},
        {EALREADY, 10037},      {ENOTSOCK, 10038},     {EDESTADDRREQ, 10039},    {EMSGSIZE, 10040},
        {EPROTOTYPE, 10041},    {ENOPROTOOPT, 10042},  {EPROTONOSUPPORT, 10043}, {ESOCKTNOSUPPORT, 10044},
        {EOPNOTSUPP, 10045},    {EPFNOSUPPORT, 10046}, {EAFNOSUPPORT, 10047},    {EADDRINUSE, 10048},
        {EADDRNOTAVAIL, 10049}, {ENETDOWN, 10050},     {ENETUNREACH, 10051},     {ENETRESET, 10052},
        {ECONNABORTED, 10053},  {ECONNRESET, 10054},   {EPIPE, 10058},           {ENOBUFS, 10055},
        {EISCONN, 10056},       {ENOTCONN, 10057},     {ESHUTDOWN, 10058},       {ETOOMANYREFS, 10059},
        {ETIMEDOUT, 10060},     {ECONNREFUSED, 10061}, {ELOOP, 10062},           {ENAMETOOLONG, 10063},
        {EHOSTDOWN, 10064},     {EHOSTUNREACH, 10065},
    };
    if (e == EWOULDBLOCK) return 10035;
    for (const auto& [posix, wsa] : Table) {
        if (posix == e) return wsa;
    }
    return 10000 + e;  // still positive and still distinct
}

}  // namespace sock
