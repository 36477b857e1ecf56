#pragma once
// Slide-in banners by type: a banner drops in at the top of the popup layer, stays 2 s,
// slides out and destroys itself. The templates come from the banner list template; banners
// open under the popup layer's group (PopupManager's ParentPopupGroup unless set).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/MonoSingleton.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"
#include "engine/Template.h"

enum class BannerType : int { BannerNone = -1, BannerUpdate = 0, GettingToken = 1, CompleteQuest = 2, Max = 3 };

class Banner;

// The banner templates by type, two parallel lists set in the template.
class BannerList : public engine::Behaviour {
public:
    std::vector<int> listBannerType;
    std::vector<std::shared_ptr<const engine::Template>> listBannerObject;
    std::map<BannerType, std::shared_ptr<const engine::Template>> dicBannerList;

    // Null when the list has none of that type.
    std::shared_ptr<const engine::Template> GetBanner(BannerType type) const;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("listBannerType", &BannerList::listBannerType);
        f.Field("listBannerObject", &BannerList::listBannerObject);
    }

protected:
    void Awake() override;
};

class BannerManager : public MonoSingleton<BannerManager> {
public:
    static constexpr const char* kDefaultBannerList = "Prefabs/Banners/BannerList";

    std::shared_ptr<const engine::Template> PrefabBannerList;
    engine::Ref<BannerList> m_BannerList;
    engine::Ref<engine::Transform> ParentPopupGroup;
    // Banners opened and not yet closed.
    int OpenedBannerCount = 0;

    // Opens the banner of the type and returns it; a type without a template logs one line and
    // gives null, the count unchanged.
    Banner* Open(BannerType type);
    void Close();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("PrefabBannerList", &BannerManager::PrefabBannerList);
        f.Field("ParentPopupGroup", &BannerManager::ParentPopupGroup);
    }

protected:
    void Start() override;

private:
    void EnsureList();
};

class Banner : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> ObjectMainView;
    engine::Ref<engine::RectTransform> BGRectTransform;
    float fromY = 55;
    float tweenValueInTime = 0.4f;
    float tweenValueShowingTime = 2.0f;
    float tweenValueOutTime = 0.45f;
    bool isShowing = false;
    bool stopShowDelay = false;
    engine::Vector2 resizePosMax;
    engine::Vector2 resizePosMin;

    virtual void CloseBanner();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("ObjectMainView", &Banner::ObjectMainView);
        f.Field("BGRectTransform", &Banner::BGRectTransform);
        f.Field("stopShowDelay", &Banner::stopShowDelay);
    }

protected:
    void Start() override;
    void Update() override;

private:
    engine::Routine Life();
    void Inset();
};

class BannerUpdateNotification : public Banner {
public:
    std::string strAndroidURL;
    std::string strIOSUrl;
    bool isSendedAppEvent = false;
    std::string storeVersion;

    void CloseBanner() override { Banner::CloseBanner(); }
    void PressGoToMarketButton();

    template <class F>
    static void DescribeFields(F& f) {
        Banner::DescribeFields(f);
        f.Field("strAndroidURL", &BannerUpdateNotification::strAndroidURL);
        f.Field("strIOSUrl", &BannerUpdateNotification::strIOSUrl);
        f.Method("PressGoToMarketButton", &BannerUpdateNotification::PressGoToMarketButton);
    }

protected:
    void Awake() override;
};
