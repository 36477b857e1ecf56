#include "core/components/ButtonLinkToCSUrl.h"

#include <concepts>

#include "core/ServerDataTable.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(ButtonLinkToCSUrl);

namespace {

// Hands the address to the platform's browser; false where the platform has none.
template <class App = engine::Application>
bool OpenInBrowser(const std::string& url) {
    if constexpr (requires { App::OpenURL(url); }) {
        App::OpenURL(url);
        return true;
    } else {
        return false;
    }
}

}  // namespace

void ButtonLinkToCSUrl::OnPressButton() {
    const std::string& url = ServerDataTable::Instance()->faqCsUrl;
    if (url.empty()) {
        engine::Log::Error("ButtonLinkToCSUrl: no customer-service address in the settings");
        return;
    }
    if (!OpenInBrowser(url)) engine::Log::Info("ButtonLinkToCSUrl: no browser to open " + url);
}
