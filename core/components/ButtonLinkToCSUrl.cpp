/*
 * Opens the help address from the server tables when the button is pressed; an empty address is
 * logged and nothing is opened.
 */
#include "core/components/ButtonLinkToCSUrl.h"

#include "core/ServerDataTable.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(ButtonLinkToCSUrl);

void ButtonLinkToCSUrl::OnPressButton() {
    const std::string& url = ServerDataTable::Instance()->faqCsUrl;
    if (url.empty()) {
        engine::Log::Error("ButtonLinkToCSUrl: no customer-service address in the settings");
        return;
    }
    engine::Application::OpenURL(url);
}
