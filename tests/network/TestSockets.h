#pragma once
// The raw socket calls of the network tests' loopback peer, on POSIX and on Windows (the Windows
// build runs these tests under Wine). Descriptors are ints, -1 for none.
#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
// winsock's macro would swallow the connection's own SOCKET_ERROR codes.
#undef SOCKET_ERROR
#else
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <cstddef>
#include <cstdint>

#include "network/SocketApi.h"

namespace nettest::raw {

#ifdef _WIN32
inline int Socket(int family, bool nonBlocking) {
    sock::Startup();
    const SOCKET s = ::WSASocketW(family, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (s == INVALID_SOCKET) return -1;
    u_long on = nonBlocking ? 1 : 0;
    ::ioctlsocket(s, FIONBIO, &on);
    return static_cast<int>(s);
}
inline void Close(int fd) {
    ::closesocket(static_cast<SOCKET>(fd));
}
inline int Accept(int fd) {
    const SOCKET s = ::accept(static_cast<SOCKET>(fd), nullptr, nullptr);
    return s == INVALID_SOCKET ? -1 : static_cast<int>(s);
}
inline int Poll(int fd, short events, int waitMs) {
    WSAPOLLFD pfd{static_cast<SOCKET>(fd), events, 0};
    return ::WSAPoll(&pfd, 1, waitMs);
}
inline long Send(int fd, const void* data, std::size_t size) {
    return ::send(static_cast<SOCKET>(fd), static_cast<const char*>(data), static_cast<int>(size), 0);
}
inline long Recv(int fd, void* data, std::size_t size) {
    return ::recv(static_cast<SOCKET>(fd), static_cast<char*>(data), static_cast<int>(size), 0);
}
template <class T>
inline void SetOption(int fd, int level, int name, const T& value) {
    ::setsockopt(static_cast<SOCKET>(fd), level, name, reinterpret_cast<const char*>(&value), sizeof value);
}
inline constexpr short PollIn = POLLRDNORM;
inline constexpr short PollOut = POLLWRNORM;
// Wine passes a peer's reset on as an orderly close, where Windows reports WSAECONNRESET.
inline bool UnderWine() {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}
#else
inline int Socket(int family, bool nonBlocking) {
    return ::socket(family, SOCK_STREAM | SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0), 0);
}
inline void Close(int fd) {
    ::close(fd);
}
inline int Accept(int fd) {
    return ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
}
inline int Poll(int fd, short events, int waitMs) {
    pollfd pfd{fd, events, 0};
    return ::poll(&pfd, 1, waitMs);
}
inline long Send(int fd, const void* data, std::size_t size) {
    return ::send(fd, data, size, MSG_NOSIGNAL);
}
inline long Recv(int fd, void* data, std::size_t size) {
    return ::recv(fd, data, size, 0);
}
template <class T>
inline void SetOption(int fd, int level, int name, const T& value) {
    ::setsockopt(fd, level, name, &value, sizeof value);
}
inline constexpr short PollIn = POLLIN;
inline constexpr short PollOut = POLLOUT;
inline bool UnderWine() {
    return false;
}
#endif

}  // namespace nettest::raw
