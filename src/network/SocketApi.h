#pragma once
// The socket calls TCPSocket makes, the same on every system; the system's headers stay in
// SocketApi_posix.cpp and SocketApi_win.cpp. Failures leave a POSIX errno value in `errno` (on
// Windows translated from WSAGetLastError), so the connection's logic and its error numbering are
// one on both.
#include <cstddef>
#include <optional>
#include <string>

namespace sock {

// Poll events, and in `revents` what was seen (PollHangUp: hang-up or error).
inline constexpr short PollIn = 1;
inline constexpr short PollOut = 2;
inline constexpr short PollHangUp = 4;

// An IPv4 or IPv6 address with its port, in the system's own form.
struct Address {
    alignas(16) unsigned char bytes[128]{};
    int length = 0;
    int family = 0;  // the system's AF_INET or AF_INET6
    bool v6 = false;
};

// Once before the first socket or lookup (Winsock's start; nothing on POSIX). Idempotent.
void Startup();

// The first IPv4 or IPv6 address of `host` in the resolver's order; a numeric-only lookup when
// asked. On failure `error` holds the resolver's text (empty when nothing matched).
std::optional<Address> Resolve(const std::string& host, bool numericOnly, std::string& error);
std::string ToString(const Address& address);
void SetPort(Address& address, int port);

// A descriptor as an int: -1 for none. Windows' SOCKET handles are small numbers in practice.
int Open(const Address& family);         // non-blocking, not inherited by child processes
int Connect(int fd, const Address& to);  // -1 with EINPROGRESS while the handshake runs
// Waits up to `timeoutMs` for `events`; >0 when something was seen, 0 on time-out, -1 on error.
int PollOne(int fd, short events, int timeoutMs, short* revents);
int PendingError(int fd);  // a failed connect's errno, or 0
void SetNoDelay(int fd);
long Send(int fd, const void* data, std::size_t size);  // never raises SIGPIPE
long Receive(int fd, void* data, std::size_t size);
void ShutdownBoth(int fd);
void Close(int fd);

// A POSIX errno in the Windows Sockets numbering (EWOULDBLOCK 10035, ECONNREFUSED 10061).
int WsaNumber(int posixErrno);

}  // namespace sock
