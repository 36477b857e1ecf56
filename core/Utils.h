#pragma once
// General-purpose functions of the game: numbers and times, board sides, rescue-figure
// sizes, motion helpers and waits, resources and engine objects.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/level/RescueGingerManSize.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Json.h"
#include "engine/platform/WebRequest.h"
#include "engine/ui/EventSystem.h"

// A step on the board: rows count upward, so Top is +1 in y.
enum class Side {
    Null = 0,
    Top = 1,
    Bottom = 2,
    Right = 3,
    Left = 4,
    TopRight = 5,
    TopLeft = 6,
    BottomRight = 7,
    BottomLeft = 8,
};


class Utils {
public:
    static const std::string strCurrencyHeader;  // "{0:#,0}"
    static const engine::DateTime Epoch;         // 1970-01-01 00:00:00 UTC

    // The eight sides; the two upper diagonals come in the order TopLeft, TopRight.
    static const std::vector<Side> allSides;
    static const std::vector<Side> straightSides;
    static const std::vector<Side> slantedSides;

    // ---- numbers and times ----
    static std::string GetCurrencyNumberString(int value);
    static std::string GetCurrencyNumberString(unsigned value);
    static std::string GetCurrencyNumberString(double value);
    // "mm:ss" below an hour, "hh:mm:ss" below a day, else "Dd:hh:mm:ss".
    static std::string GetTimeFormat(int time);

    // Whole seconds from the epoch to the value's own wall clock (a local time gives local
    // wall-clock seconds), truncated toward zero.
    static int64_t ConvertToTimestamp(const engine::DateTime& value);
    // The same with the fraction of a second.
    static double ConvertToTimestampDouble(const engine::DateTime& value);
    // The epoch plus the seconds, as a UTC date-time.
    static engine::DateTime UnixTimeStampToDateTime(double unixTimeStamp);

    // ---- board sides ----
    static Side MirrorSide(Side s);
    static int SideOffsetX(Side s);
    static int SideOffsetY(Side s);
    static Side SideHorizontal(Side s);
    static Side SideVertical(Side s);
    static bool IsDiagonalSide(Side s);

    // ---- rescue-figure sizes ----
    static RescueGingerManSize GetRescueGingerManSize(int w, int h);
    static int GetRescueGingerManSizeWidth(RescueGingerManSize size);
    static int GetRescueGingerManSizeHeight(RescueGingerManSize size);

    // ---- motion and timing ----
    static engine::Vector3 Bezier(float t, const engine::Vector3& startPos, const engine::Vector3& pointPos,
                                  const engine::Vector3& TargetPos);
    // Ends on the first frame on which `Action` has held on consecutive frames for more than
    // `delay` seconds of unscaled time; a frame on which it fails starts the count again.
    static engine::Routine WaitFor(std::function<bool()> Action, float delay);
    // Turns a flying object's local up axis along its motion every frame for the given time.
    static engine::Routine LookAtTarget(engine::Ref<engine::GameObject> objThrowItem, float throwFlyingTime);

    // In place, drawing from the engine's random source (seedable).
    template <class T>
    static void Shuffle(std::vector<T>* list) {
        if (!list) return;
        int n = static_cast<int>(list->size());
        while (n > 1) {
            int j = engine::Random::Range(0, n);
            --n;
            using std::swap;
            swap((*list)[static_cast<size_t>(j)], (*list)[static_cast<size_t>(n)]);
        }
    }
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        Shuffle(&list);
    }

    // ---- engine objects (each does nothing for an absent or destroyed object) ----
    // Every sprite renderer under the object, inactive children included.
    static void EnableAllSpriteRenderer(engine::GameObject* obj);
    // Every sprite renderer under the object, on active children only.
    static void DisableAllSpriteRenderer(engine::GameObject* obj);
    // The layer of the object and of every active child.
    static void SetLayers(engine::GameObject* obj, int layer);
    // Starts every active particle system under the object.
    static void PlayChildrenParticleSystem(engine::GameObject* obj);
    // Clears, rewinds and plays every active particle system under the object.
    static void RestartChildrenParticleSystem(engine::GameObject* obj);
    // True when more than one UI element lies under the screen point; false without a
    // current event system.
    static bool IsUGUIHit(engine::Vector2 screenPosition);
    static inline std::vector<engine::RaycastResult> hitRayCastResult;
    // Every component tween on the object itself (not its children): rewound and enabled.
    static void ResetTweener(engine::GameObject* obj);
    // One vibration of the device; the desktop has no motor and logs one line instead.
    static void StartVibrate();
    // The device's iOS version is at least targetVersion: both read as up to three whole
    // numbers split at dots, after "iPhone OS " and "iOS " are removed; missing or
    // unreadable parts count as 0.
    static bool IsEqualOrHighlIOSVersion(const std::string& targetVersion);
    static bool IsEqualOrHighlIOSVersion(const std::string& targetVersion, std::string_view operatingSystem);
    // The operating-system text of this device ("Linux 6.1.0-18-amd64" on the desktop).
    static std::string OperatingSystem();

    // ---- strings and resources ----
    static std::string StringReplaceAt(const std::string& value, int index, char newchar);
    // The text of a text resource; "" when it is missing.
    static std::string GetResourcesStringFile(std::string_view fileName);
    // The members of a JSON object text; empty (and logged) for anything else.
    static std::map<std::string, engine::Json> JsonToDict(std::string_view strInputJson);
    // A form with one text field per member that has a value (null members are left out);
    // a form that would be empty gets the field "this post is null" = "0".
    static engine::WebForm JsonToWWWForm(std::string_view strInputJson);

    // Archives are not used by this build: both do nothing.
    static void CompressDirectory(const std::string& sInDir, const std::string& sOutFile);
    static void DecompressToDirectory(const std::string& sCompressedFile, const std::string& sDir);
};
