#pragma once
// Base of every red-packet view: its id and title. Views override the InitView they are
// opened with, RefreshView and CloseView.
#include <any>
#include <map>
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

    // Keeps the id and shows the view's title text ("description_" + id).
    void InitTitle(ENUM_VIEWS id);
    virtual void InitView(ENUM_VIEWS id, const ViewParams& params);
    virtual void InitView(ENUM_VIEWS id);
    virtual void RefreshView() {}
    // Plays the click sound and destroys the view.
    virtual void CloseView();

    // A text parameter (a std::string or a C string; a number as its decimal text); "" when
    // the parameter is missing or of another kind.
    static std::string ParamText(const ViewParams& params, const std::string& key);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("labTitle", &UIBaseView::labTitle);
    }
};
