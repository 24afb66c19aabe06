#pragma once
// What the whole-client tests share: a client in a runtime of the test's own, stepped with a fixed
// frame time and a little real time for its sockets, the desktop sign-in and the new account's
// profile as a user fills them, and a real dorvani-server on loopback where a test wants one.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "../server/ServerProcess.h"
#include "app/ClientApp.h"
#include "runtime/Test.h"
#include "shell/SCENE_TYPE.h"
#include "ui/POPUP_TYPE.h"
#include "ui/UIHandler_MsgBox.h"

namespace clienttest {

// A loopback port that nothing listens on.
int FreeLoopbackPort();
// A client's options for `server`: its status file, the live type and its channel port.
ClientOptions ServerOptions(const servertest::ServerProcess& server, SERVERTYPE type = SERVERTYPE::Live);
// A client on `dir` with the lobby loaded and no server behind it: the content address is closed.
std::unique_ptr<rt::Runtime> OfflineLobby(const std::filesystem::path& dir);
// The desktop panel's id and its button; the panel is up.
void TypeDesktopId(rt::Runtime& runtime, const std::string& id);
// The new account's nickname, a country and the continue button; the profile popup is open.
void FillProfile(rt::Runtime& runtime, const std::string& nickname);

}  // namespace clienttest

class ClientFixture : public testing::Test {
protected:
    // The client goes before the server and the folders it uses.
    void TearDown() override { runtime.reset(); }

    void StartServer(std::vector<std::string> settings = {});
    ClientOptions ServerOptions(SERVERTYPE type = SERVERTYPE::Live) const {
        return clienttest::ServerOptions(*server, type);
    }
    // `before` runs after the objects exist and before the first frame (stored preferences).
    void StartClient(const ClientOptions& options, const std::filesystem::path& dataDir,
                     const std::function<void()>& before = nullptr);

    // Steps frames until `done` holds; false after `seconds` of engine time.
    bool StepUntil(const std::function<bool()>& done, float seconds = 20.f);
    void StepSeconds(float seconds) {
        StepUntil([] { return false; }, seconds);
    }

    SCENE_TYPE Scene() const;
    bool Shown(std::string_view path) { return rt::Test::IsShown(*runtime, path); }
    bool PopupOpen(POPUP_TYPE type) const;
    std::string Label(std::string_view path) { return rt::Test::LabelText(*runtime, path); }
    bool Click(std::string_view path) { return rt::Test::Click(*runtime, path); }

    UIComMessageBox* Box() const;
    bool BoxShown() const;
    std::string BoxTitle() const;
    std::string BoxMessage() const;

    // The desktop panel, once it shows, with `id` typed and sent.
    void SignIn(const std::string& id);
    // The profile popup, once it opens, filled with `nickname` and sent.
    void Register(const std::string& nickname);
    std::string ServerLog() const { return server ? server->Log() : std::string(); }

    servertest::TempDir serverDir;
    servertest::TempDir clientDir;
    std::unique_ptr<servertest::ServerProcess> server;
    std::unique_ptr<rt::Runtime> runtime;
};
