#pragma once
// The platform adapters of a run: the advertising components and the main message queue on the
// manager object, the social-network kit (the file-backed one with --social-kit FILE), and the
// development screens of --show.
//
//   dorvani --scene Scene_Stage_4player --game-type AI --seats 2 --show house-video --frames 90
//       --screenshot video.png
#include <string>

namespace rt {
class GameObject;
class Runtime;
}  // namespace rt

namespace PlatformSetup {

// The screens --show can open: the names, for the option's check.
inline constexpr const char* ShowNames[] = {"achievements", "leaderboard", "house-video",
                                            "interstitial", "exit",        "share"};

// The empty text when the file can serve as the social-network kit, else why not.
std::string CheckSocialKitFile(const std::string& path);

// Adds the adapters' components to the manager object and puts in the file's kit when given
// (a file that cannot be read leaves the desktop's "not available" kit, with an error logged).
void AddPlatformObjects(rt::Runtime& runtime, rt::GameObject& manager, const std::string& socialKitFile);

// A few frames after start: opens the named screen (see ShowNames); development only. `wins`
// are the win counts the local user is given for the achievements.
void ShowDevelopmentScreen(rt::Runtime& runtime, const std::string& what, int wins);

}  // namespace PlatformSetup
