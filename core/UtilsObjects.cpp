/*
 * Helpers that act on whole object trees, plus a screen hit test and a system version check. The
 * tree helpers share one pattern: Present turns away null or dead objects, then a setting or call
 * is applied to each component found. The version check reduces two texts to three numbers with
 * VersionParts and compares those, taking the running system's text from uname unless the caller
 * supplies one.
 */
#include "core/Utils.h"

#include <sys/utsname.h>

#include <array>

#include "core/components/TweenComponent.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/SpriteRenderer.h"

namespace {

bool Present(engine::GameObject* obj) { return obj && obj->IsAlive(); }

}  // namespace

void Utils::EnableAllSpriteRenderer(engine::GameObject* obj) {
    if (!Present(obj)) return;
    for (engine::SpriteRenderer* r : obj->GetComponentsInChildren<engine::SpriteRenderer>(true)) r->SetEnabled(true);
}

void Utils::DisableAllSpriteRenderer(engine::GameObject* obj) {
    if (!Present(obj)) return;
    for (engine::SpriteRenderer* r : obj->GetComponentsInChildren<engine::SpriteRenderer>(false)) r->SetEnabled(false);
}

void Utils::SetLayers(engine::GameObject* obj, int layer) {
    if (!Present(obj)) return;
    for (engine::Transform* t : obj->GetComponentsInChildren<engine::Transform>(false)) t->gameObject()->SetLayer(layer);
}

void Utils::PlayChildrenParticleSystem(engine::GameObject* obj) {
    if (!Present(obj)) return;
    for (engine::ParticleSystem* p : obj->GetComponentsInChildren<engine::ParticleSystem>(false)) p->Play();
}

void Utils::RestartChildrenParticleSystem(engine::GameObject* obj) {
    if (!Present(obj)) return;
    for (engine::ParticleSystem* p : obj->GetComponentsInChildren<engine::ParticleSystem>(false)) {
        p->Clear();
        // The old particles go and the clock returns to zero before Play, so the effect runs from
        // its start instead of carrying on.
        p->Simulate(0.0f, true, true);
        p->Play();
    }
}

bool Utils::IsUGUIHit(engine::Vector2 screenPosition) {
    engine::EventSystem* es = engine::EventSystem::current();
    if (!es) return false;
    hitRayCastResult = engine::EventSystem::RaycastScreen(screenPosition);
    // One result alone does not count as a hit; it takes two or more. The shared list is emptied
    // again before returning, so no results outlive the call.
    bool hit = hitRayCastResult.size() > 1;
    hitRayCastResult.clear();
    return hit;
}

void Utils::ResetTweener(engine::GameObject* obj) {
    if (!obj) return;
    for (TweenComponent* tween : obj->GetComponents<TweenComponent>()) {
        // Rewound first, then enabled, so a tween that was switched off begins from its start.
        tween->ResetToBeginning();
        tween->SetEnabled(true);
    }
}

void Utils::StartVibrate() {
    engine::Log::Info("Utils.StartVibrate: this device has no vibration motor");
}

namespace {

// Cuts out the system name by recursion until none is left, then reads up to three dotted numbers:
// "iPhone OS 9.3.1" gives 9, 3, 1 and "iOS 13.4" gives 13, 4, 0.
std::array<long, 3> VersionParts(std::string_view text) {
    for (std::string_view drop : {"iPhone OS ", "iOS "})
        for (size_t at = text.find(drop); at != std::string_view::npos; at = text.find(drop)) {
            std::string joined = std::string(text.substr(0, at)) + std::string(text.substr(at + drop.size()));
            return VersionParts(joined);
        }
    std::array<long, 3> parts{0, 0, 0};
    size_t start = 0;
    for (size_t i = 0; i < parts.size() && start <= text.size(); ++i) {
        size_t dot = text.find('.', start);
        std::string_view part = text.substr(start, dot == std::string_view::npos ? text.npos : dot - start);
        // At most nine digits, so stol can't overflow; a part that is empty, longer or not all
        // digits counts as 0.
        bool whole = !part.empty() && part.size() < 10;
        for (char c : part) whole = whole && c >= '0' && c <= '9';
        parts[i] = whole ? std::stol(std::string(part)) : 0;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts;
}

}  // namespace

bool Utils::IsEqualOrHighlIOSVersion(const std::string& targetVersion, std::string_view operatingSystem) {
    // Arrays compare number by number from the left, so 10.2 ranks above 9.3, which a plain text
    // comparison would get wrong.
    return VersionParts(operatingSystem) >= VersionParts(targetVersion);
}

bool Utils::IsEqualOrHighlIOSVersion(const std::string& targetVersion) {
    return IsEqualOrHighlIOSVersion(targetVersion, OperatingSystem());
}

std::string Utils::OperatingSystem() {
    utsname name{};
    if (uname(&name) != 0) return "";
    return std::string(name.sysname) + " " + name.release;
}
