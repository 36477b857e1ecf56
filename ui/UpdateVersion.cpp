/*
 * Fills the view from its parameters and keeps the link as it came; the link is checked only when
 * the button calls GoDownload. An empty link makes the press do nothing but click, and a refused
 * one is logged without its text.
 */
#include "ui/UpdateVersion.h"

#include <algorithm>
#include <cctype>

#include "core/LocalizeUtil.h"
#include "core/SoundSFX.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Text.h"

VEX_REGISTER_COMPONENT(UpdateVersion);

namespace {

// Returns an empty string when there is no colon, which then fails both scheme tests.
std::string LowerScheme(const std::string& link) {
    const size_t colon = link.find(':');
    if (colon == std::string::npos) return "";
    std::string scheme = link.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

}  // namespace

void UpdateVersion::Start() {
    if (engine::Text* label = btnText.Get()) label->SetText(LocalizeUtil::GetText("download"));
}

void UpdateVersion::InitView(ENUM_VIEWS id, const ViewParams& params) {
    InitTitle(id);
    if (engine::Text* message = content.Get()) message->SetText(ParamText(params, "content"));
    url = ParamText(params, "url");
}

void UpdateVersion::GoDownload() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    if (url.empty()) return;
    if (!IsOpenableUrl(url)) {
        engine::Log::Error("UpdateVersion: refused to open a download link that is neither https nor a store link");
        return;
    }
    if (OpenUrl) OpenUrl(url);
    else engine::Application::OpenURL(url);
}

bool UpdateVersion::IsOpenableUrl(const std::string& link) {
    for (unsigned char c : link) {
        if (c <= 0x20 || c == 0x7F) return false;  // no blanks or control characters in a link
    }
    const std::string scheme = LowerScheme(link);
    // "market:" is seven characters, so at least one more has to follow it.
    if (scheme == "market") return link.size() > 7;
    if (scheme != "https") return false;
    // "https://" and a host.
    return link.size() > 8 && link.compare(6, 2, "//") == 0 && link[8] != '/';
}
