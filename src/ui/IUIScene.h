#pragma once
// The base of the scene views (login screen, lobby screen).
#include "runtime/Component.h"

class IUIScene : public rt::Component {};
