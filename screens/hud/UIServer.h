#pragma once
// A page system for screen panels: the CPanels under it are grouped into named pages, and
// showing a page switches on the panels it lists and off the others. A page entry written
// "?" + panel name leaves that panel as it is. Pages change only while no panel clip runs; a
// request made during a clip is dropped, not queued.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/ui/Selectable.h"
#include "screens/hud/CPanel.h"

class UIServer : public engine::Behaviour {
public:
    struct Page {
        std::string name;
        std::vector<std::string> panels;

        template <class F>
        static void DescribeFields(F& f) {
            f.Field("name", &Page::name);
            f.Field("panels", &Page::panels);
        }
    };

    static inline engine::Ref<UIServer> main;
    std::string currentPage;
    std::string previousPage;
    std::string defaultPage;
    std::map<std::string, std::set<std::string>> dPages;
    std::map<std::string, engine::Ref<CPanel>> dPanels;
    std::vector<Page> pages;

    void ShowPage(const std::string& p);
    void ShowPreviousPage() { ShowPage(previousPage); }
    void HideAll();
    // Stops the game's time (the panels' clips run on unscaled time) or lets it run again.
    void SetPause(bool p);
    void ArraysConvertation();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("defaultPage", &UIServer::defaultPage);
        f.Field("pages", &UIServer::pages);
        f.Method("ShowPreviousPage", &UIServer::ShowPreviousPage);
        f.Method("HideAll", &UIServer::HideAll);
    }

protected:
    void Awake() override { main = this; }
    void Start() override;
    void OnDestroy() override;
};

// A button that asks the page system for a page or sends a message by method name to the
// components of its own object.
class BoosterButton : public engine::Behaviour {
public:
    enum class BoosterButtonType { Page = 0, Message = 1 };

    engine::Ref<engine::Button> button;
    BoosterButtonType type = BoosterButtonType::Page;
    std::string value;

    void OnClick();

    template <class F>
    static void DescribeFields(F& f) {
        // "type" names the component itself in a template.
        f.Field("buttonType", &BoosterButton::type);
        f.Field("value", &BoosterButton::value);
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::EventHandle listener_{};
};
