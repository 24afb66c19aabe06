#pragma once
// The kind of build the application runs as. A desktop build by default; the program's
// --platform flag picks Android or iOS behaviour so that phone paths run on this machine too.
// The value is a setting of the runtime (Util::SetBuildPlatform), not a global.
#include "shell/EnumUtil.h"

enum class BuildPlatform { Desktop, Android, IOS };
DORVANI_ENUM_NAMES(BuildPlatform, Desktop, Android, IOS)
