#pragma once
// Permission checks mean nothing to root, so tests that need them run their body in a child
// process as the unprivileged user "nobody" (or as themselves when they already are not root).
#include <functional>
#include <optional>
#include <string>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace rt::testing_support {

struct OtherUser {
    uid_t uid;
    gid_t gid;
};

// The user to run as: nobody when we are root, else ourselves; nullopt when root has no nobody.
inline std::optional<OtherUser> UnprivilegedUser() {
    if (::geteuid() != 0) return OtherUser{::geteuid(), ::getegid()};
    const passwd* user = ::getpwnam("nobody");
    if (!user || user->pw_uid == 0) return std::nullopt;
    return OtherUser{user->pw_uid, user->pw_gid};
}

// Hands `path` to the unprivileged user so it can work inside.
inline void GiveTo(const OtherUser& user, const std::string& path) {
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path.c_str(), user.uid, user.gid), 0) << path;
    }
}

// Runs `body` as `user` in a child process; its answer is "" when all held, else what failed.
inline std::string RunAs(const OtherUser& user, const std::function<std::string()>& body) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return "pipe failed";
    pid_t pid = ::fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        ::close(pipeFds[0]);
        std::string answer;
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0)) {
            answer = "cannot drop privileges";
        } else {
            answer = body();
        }
        std::size_t done = 0;
        while (done < answer.size()) {
            ssize_t n = ::write(pipeFds[1], answer.data() + done, answer.size() - done);
            if (n <= 0) break;
            done += std::size_t(n);
        }
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string answer;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, std::size_t(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) answer += " (the child did not finish normally)";
    return answer;
}

}  // namespace rt::testing_support

// Skips the test with a clear message when no unprivileged user exists to run the check as.
#define DORVANI_UNPRIVILEGED_USER_OR_SKIP(name)                                                   \
    auto name##Found = ::rt::testing_support::UnprivilegedUser();                                 \
    if (!name##Found) GTEST_SKIP() << "running as root and no user \"nobody\" exists to drop to"; \
    const ::rt::testing_support::OtherUser name = *name##Found
