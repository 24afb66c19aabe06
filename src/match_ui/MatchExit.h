#pragma once
// The application's exit question and quitting: what ApplicationManager does, callable from the
// match screen and the exit popup without the application object.
namespace MatchExit {
// Opens the exit popup of the current scene.
void RequestExitPopup();
// In a match scene, asks it to leave the match for the lobby; elsewhere nothing.
void StageGotoLobby();
void ApplicationQuit();
bool InMatchScene();
}  // namespace MatchExit
