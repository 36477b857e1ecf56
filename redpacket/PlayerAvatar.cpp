/*
 * Turns a server-given picture address into one that may be fetched, then loads it over the
 * default picture.
 */
#include "redpacket/PlayerAvatar.h"

#include "core/AsyncImageDownload.h"
#include "core/RedPacketData.h"
#include "core/Util.h"
#include "engine/ui/Image.h"

namespace PlayerAvatar {

namespace {
// The match is case-sensitive: an upper-case scheme fails here, and ResolveUrl then refuses it for
// its "://".
bool PlayerAvatarIsHttp(const std::string& url) { return url.starts_with("http://") || url.starts_with("https://"); }
}  // namespace

std::string ResolveUrl(const std::string& headUrl) {
    if (headUrl.empty()) return "";
    std::string url = headUrl;
    if (!PlayerAvatarIsHttp(url)) {
        // A path with a scheme of its own (file:, ftp:, data:) is no server path.
        if (url.find("://") != std::string::npos || url.starts_with("data:") || url.starts_with("file:")) return "";
        const RedPacketData* data = RedPacketData::Instance.Get();
        if (!data) return "";
        url = data->GetHeadImgUrl(headUrl);
    }
    // Checked again because the prefixed path may still not be http(s).
    return PlayerAvatarIsHttp(url) ? url : "";
}

void Show(engine::Image* image, const std::string& headUrl) {
    if (!image) return;
    // The default goes on first, so a later download replaces it and not the reverse.
    Util::RestImg(image, DefaultPicture);
    const std::string url = ResolveUrl(headUrl);
    if (!url.empty()) AsyncImageDownload::Instance()->SetAsyncImage(url, image);
}

}  // namespace PlayerAvatar
