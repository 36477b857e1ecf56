#pragma once
// The red-packet view that offers a newer release: a message and a download button. The
// link from the reward server is opened only when it is https or a store link (market://).
#include <functional>
#include <string>

#include "engine/Ref.h"
#include "ui/UIBaseView.h"

namespace engine {
class Text;
}

class UpdateVersion : public UIBaseView {
public:
    engine::Ref<engine::Text> btnText;
    engine::Ref<engine::Text> content;
    std::string url;

    // Hands a link to the system; unset, it goes to the application's browser hand-off.
    // Tests may replace it.
    static inline std::function<void(const std::string&)> OpenUrl;

    // Title for the id, the parameter "content" as the message, the parameter "url" kept.
    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id, const ViewParams& params) override;
    // The download button.
    void GoDownload();

    // https with a host, or a store link.
    static bool IsOpenableUrl(const std::string& link);

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
        f.Field("btnText", &UpdateVersion::btnText);
        f.Field("content", &UpdateVersion::content);
        f.Method("GoDownload", &UpdateVersion::GoDownload);
    }

protected:
    void Start() override;
};
