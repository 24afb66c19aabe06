#pragma once
// The tabs of the buddies popup (also their index), and what the lobby's banner announces.
enum class FRIENDSINFO_TYPE : int { CHALLENGES = 0, REQUESTS = 1, FACEBOOK = 2, BUDDIES = 3, __MAX__ = 4 };
enum class INVITEREQUEST_TYPE : int { INVITE_GAME = 0, REQUEST_FRIEND = 1, __MAX__ = 2 };
