#include "ClientFixture.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "runtime/Label.h"
#include "shell/SceneControlManager.h"
#include "ui/UIPopupHandler.h"

namespace clienttest {

// Binds to port 0, left by the zeroed address, so the system picks a free port, then reads that
// port back and closes the socket. Nothing holds the port after the return.
int FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

ClientOptions ServerOptions(const servertest::ServerProcess& server, SERVERTYPE type) {
    ClientOptions options;
    options.cdnUrl = "http://127.0.0.1:" + std::to_string(server.httpPort);
    options.serverType = type;
    options.channelPort = server.channelPort;
    return options;
}

std::unique_ptr<rt::Runtime> OfflineLobby(const std::filesystem::path& dir) {
    auto runtime = std::make_unique<rt::Runtime>(rt::MakeDesktopServices(dir));
    ClientOptions options;
    options.cdnUrl = "http://127.0.0.1:9";
    PrepareClient(*runtime, options);
    rt::Test::StepFrames(*runtime, 2);
    // Goes to the lobby directly, past patch and sign-in, so no server has supplied any user data.
    SceneControlManager::Get().ChangeScene(SCENE_TYPE::Scene_Lobby);
    rt::Test::StepFrames(*runtime, 3);
    return runtime;
}

// A failed ASSERT here leaves only this helper. A caller that must stop too wraps the call in
// ASSERT_NO_FATAL_FAILURE.
void TypeDesktopId(rt::Runtime& runtime, const std::string& id) {
    ASSERT_TRUE(rt::Test::Type(runtime, "UIScene_Login/LoginPC/InputID/Field", id));
    ASSERT_TRUE(rt::Test::Click(runtime, "UIScene_Login/LoginPC/BtnLoginPC"));
}

void FillProfile(rt::Runtime& runtime, const std::string& nickname) {
    ASSERT_TRUE(rt::Test::Type(runtime, "UIPopup_SetProfile/Card/InputNickname/Field", nickname));
    ASSERT_TRUE(rt::Test::Click(runtime, "UIPopup_SetProfile/Card/BtnCountry"));
    ASSERT_TRUE(rt::Test::Click(runtime, "UIPopup_SetProfile/Card/CountryPanel/CountrySlot_2"));
    ASSERT_TRUE(rt::Test::Click(runtime, "UIPopup_SetProfile/Card/BtnContinue"));
}

}  // namespace clienttest

void ClientFixture::StartServer(std::vector<std::string> settings) {
    // The data folder is the same at each start, so a restarted server finds its accounts. The new
    // process is created before the old one is released, so stop a running server first.
    server = std::make_unique<servertest::ServerProcess>(serverDir.path / "data", std::move(settings));
    ASSERT_TRUE(server->Running()) << server->Log();
}

void ClientFixture::StartClient(const ClientOptions& options, const std::filesystem::path& dataDir,
                                const std::function<void()>& before) {
    // Without this reset the new runtime would be built while the old one still lived, and both
    // would meet in the managers reached through static Get().
    runtime.reset();
    runtime = std::make_unique<rt::Runtime>(rt::MakeDesktopServices(dataDir));
    PrepareClient(*runtime, options);
    if (before) before();
}

bool ClientFixture::StepUntil(const std::function<bool()>& done, float seconds) {
    // Counts engine time, not wall time. `done` is checked before each frame, so a condition that
    // already holds costs no step, and once more after the last one.
    for (float t = 0; t < seconds; t += rt::Test::Dt) {
        if (done()) return true;
        runtime->Step(rt::Test::Dt);
        // Real sockets and transfers need real time to move.
        if (runtime->FrameCount() % 4 == 0) ::usleep(1000);
    }
    return done();
}

SCENE_TYPE ClientFixture::Scene() const {
    return SceneControlManager::Get().CurrentSceneType();
}

bool ClientFixture::PopupOpen(POPUP_TYPE type) const {
    UIPopupHandler* popups = UIPopupHandler::Get();
    return popups && popups->GetOpenPopup(type);
}

// Null while there is no handler. The text getters go through BoxShown first and give an empty
// string when no box is up.
UIComMessageBox* ClientFixture::Box() const {
    UIHandler_MsgBox* handler = UIHandler_MsgBox::Get();
    return handler ? handler->m_msgBox.Get() : nullptr;
}
bool ClientFixture::BoxShown() const {
    return Box() && Box()->IsShown();
}
std::string ClientFixture::BoxTitle() const {
    return BoxShown() ? Box()->m_labelTilte.Get()->Text() : std::string();
}
std::string ClientFixture::BoxMessage() const {
    return BoxShown() ? Box()->m_lableMessage.Get()->Text() : std::string();
}

void ClientFixture::SignIn(const std::string& id) {
    ASSERT_TRUE(StepUntil([&] { return Shown("UIScene_Login/LoginPC"); })) << "no desktop panel";
    clienttest::TypeDesktopId(*runtime, id);
}

void ClientFixture::Register(const std::string& nickname) {
    ASSERT_TRUE(StepUntil([&] { return PopupOpen(POPUP_TYPE::SET_PROFILE); })) << ServerLog();
    StepSeconds(0.5f);  // the popup's opening
    clienttest::FillProfile(*runtime, nickname);
}
