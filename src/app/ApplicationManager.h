#pragma once
// The application object (on the persistent object tagged "Manager"): screen and frame rate, the
// back key, quitting, and the exit question.
#include <string>

#include "runtime/Component.h"

class ApplicationManager : public rt::Component {
public:
    static constexpr int TargetFrameRate = 60;
    static constexpr int PhoneHeight = 1280;

    static ApplicationManager* Get();

    void ApplicationQuit();
    // Phones open the game's store page first; other builds only quit.
    void GoToStoreForUpdate();
    void RequestExitPopup();
    // In a match scene, leaves the match for the lobby; elsewhere nothing.
    void StageGotoLobby();
    // Closes the newest popup, or asks whether to quit when none was open.
    void RemovePopUp();

    int m_originScreenWidth = 0;
    int m_originScreenHeight = 0;
    // The store page of the game (a setting of the build).
    std::string m_storeUrl;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    rt::Routine StartRoutine();
};
