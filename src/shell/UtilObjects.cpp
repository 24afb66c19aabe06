/*
 * Holds the helpers that need the runtime: showing and attaching scene objects, the platform
 * setting and the device identifier. The setting lives in the runtime's slots, so it must be
 * written after a runtime exists, while reads before that get a default.
 */
#include "runtime/GameObject.h"
#include "runtime/Runtime.h"
#include "runtime/Shared.h"
#include "shell/DebugUtil.h"
#include "shell/EnumUtil.h"
#include "shell/Util.h"

namespace {
// A setting of the run, kept in the runtime's slots: set once at start-up by the program (and by
// tests), read by the flags.
struct BuildPlatformSetting {
    BuildPlatform value = BuildPlatform::Desktop;
};
}  // namespace

void Util::SetActiveObject(rt::GameObject* object, bool active) {
    // Skips the call when the flag already matches; a null object is ignored.
    if (object && object->ActiveSelf() != active) object->SetActive(active);
}

void Util::PrefabAddChild(rt::GameObject* object, rt::GameObject* parent) {
    if (!object || !parent) return;
    // The parent comes first so that the local values below are relative to it.
    object->SetParent(parent);
    object->SetLocalPosition({0, 0, 0});
    object->SetLocalRotation(0);
    object->SetLocalScale(1.f);
    object->SetLayer(parent->Layer());
}

void Util::SetBuildPlatform(BuildPlatform platform) {
    // Without a runtime there is no slot to write, so the value is reported and dropped.
    if (!rt::Runtime::Current()) {
        DebugUtil::Error("Util::SetBuildPlatform needs a runtime; {0} is not kept", EnumUtil::Name(platform));
        return;
    }
    rt::SharedInstance<BuildPlatformSetting>().value = platform;
}

BuildPlatform Util::GetBuildPlatform() {
    const BuildPlatformSetting* setting = rt::FindSharedInstance<BuildPlatformSetting>();
    // The fallback must equal the default in BuildPlatformSetting.
    return setting ? setting->value : BuildPlatform::Desktop;
}

std::string Util::GetUUID() {
    rt::Runtime* runtime = rt::Runtime::Current();
    if (!runtime || !runtime->Device()) return {};
    return runtime->Device()->UniqueIdentifier();
}
