#pragma once
// Another player's picture on an image (winners' lists, a period's winner). The address the
// server gives is taken as it stands when it is http(s), a server-relative path is put after
// the reward server's URL prefix; only such an address is fetched, and only through the
// picture cache (AsyncImageDownload). Anything else, an empty address included, shows the
// default picture. The default is shown at once in every case, so a reused row never keeps
// the picture of the record it showed before.
#include <string>

namespace engine {
class Image;
}

namespace PlayerAvatar {

inline constexpr const char* DefaultPicture = "Art/RedPacket/Wechat/avatar_default";

// The address that would be fetched for headUrl, or "" when none may be.
std::string ResolveUrl(const std::string& headUrl);
// Shows the picture of headUrl on image (nothing for a null image).
void Show(engine::Image* image, const std::string& headUrl);

}  // namespace PlayerAvatar
