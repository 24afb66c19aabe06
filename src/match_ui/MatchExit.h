#pragma once
// The application's exit question and quitting, as the match screen and the exit popup need
// them (the application object itself belongs to the executable's folder).
namespace MatchExit {
// Opens the exit popup of the current scene.
void RequestExitPopup();
// In a match scene, asks it to leave the match for the lobby; elsewhere nothing.
void StageGotoLobby();
void ApplicationQuit();
bool InMatchScene();
}  // namespace MatchExit
