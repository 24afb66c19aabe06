// The probe on POSIX: this program again (/proc/self/exe) with the probe variable set, its
// standard output read through a pipe for a few seconds at most.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "render/OpenGlProbe.h"
#include "render/WindowApp.h"

extern char** environ;

namespace rt::render {

std::string OpenGlProbe::RendererOfChild() {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, WindowApp::ProbeVariable, std::strlen(WindowApp::ProbeVariable)) != 0)
            env.emplace_back(*e);
    env.push_back(std::string(WindowApp::ProbeVariable) + "=1");
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char name[] = "dorvani-gl-probe";
    char* argv[] = {name, nullptr};
    pid_t child = 0;
    const bool spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv, envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    if (spawned) {
        // A broken display driver may hang: the answer is awaited a few seconds at most.
        const Uint64 until = SDL_GetTicks64() + 3000;
        char buffer[256];
        for (;;) {
            const Sint64 left = Sint64(until) - Sint64(SDL_GetTicks64());
            pollfd p{out[0], POLLIN, 0};
            if (left <= 0 || ::poll(&p, 1, int(left)) <= 0) break;
            const ssize_t n = ::read(out[0], buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, std::size_t(n));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    ::close(out[0]);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

}  // namespace rt::render
