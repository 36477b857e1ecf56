#pragma once
// Base of every red-packet view: its id and title. Views override the InitView they are
// opened with, RefreshView and CloseView (the order of a view's hooks is in ViewContoller.h).
// A view must register itself through the base InitView, InitTitle or
// ViewContoller::OpenView; the base forms do.
#include <any>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "ui/ENUM_VIEWS.h"

namespace engine {
class Text;
}

// The parameters a view is opened with.
using ViewParams = std::map<std::string, std::any>;

class UIBaseView : public engine::Behaviour {
public:
    ENUM_VIEWS eNUM_ = static_cast<ENUM_VIEWS>(0);
    engine::Ref<engine::Text> labTitle;
    // Set once the layer has closed this view; it is destroyed at the end of the frame.
    bool closedByLayer = false;

    // Keeps the id, shows the view's title text ("description_" + id) and registers the view.
    void InitTitle(ENUM_VIEWS id);
    // Keep the id and register the view.
    virtual void InitView(ENUM_VIEWS id, const ViewParams& params);
    virtual void InitView(ENUM_VIEWS id);
    virtual void RefreshView() {}
    // The seconds a view with a countdown shows (ViewContoller::UpdateMessageTime); a view
    // without one ignores them.
    virtual void UpdateTime(int /*interval*/) {}
    // Forgets the view in the id map, closes and destroys it and plays the click sound.
    virtual void CloseView();

    // A text parameter (a std::string or a C string; a number as its decimal text); "" when
    // the parameter is missing or of another kind.
    static std::string ParamText(const ViewParams& params, const std::string& key);
    // An action parameter; null when missing or not an action.
    static std::function<void()> ParamAction(const ViewParams& params, const std::string& key);
    // The decimal integer of a text parameter (or an int); nullopt when it is none.
    static std::optional<int> ParamInt(const ViewParams& params, const std::string& key);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("labTitle", &UIBaseView::labTitle);
        f.Method("CloseView", &UIBaseView::CloseView);
    }

protected:
    void Register();
};
