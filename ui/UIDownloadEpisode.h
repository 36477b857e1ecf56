#pragma once
// The popup that downloads the content pack of one episode of the level map: a progress
// bar and text ("45 %(2/3)": the percentage, then the pack counter when the pack has
// dependencies), a retry button after a failure and a close button. Nothing opens it yet.
#include <string>

#include "core/BundleDownloadView.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "ui/Popup.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class UIDownloadEpisode : public Popup, public BundleDownloadView {
public:
    int currentDownloadBundleIndex = 0;
    int totalDependencyFileCount = 1;
    std::string downloadBundleName;

    engine::Ref<engine::Image> ImageEpisodeIcon;
    engine::Ref<engine::Text> TextEpisodeNo;
    engine::Ref<engine::Text> TextProgress;
    engine::Ref<engine::Text> TextMessage;
    engine::Ref<engine::GameObject> ObjCloseButton;
    engine::Ref<engine::GameObject> ObjRetryButton;

    bool isCancel = false;
    bool isDone = false;
    bool isNetError = false;

    // Sets the popup up for the episode's pack and starts the download.
    void SetData(int episodeNo, const std::string& bundleName, bool enableCloseButton);
    void SetStateStart();
    void SetStateRetry();
    void SetProgress(float value) override;
    void OnDependencyLoaded() override { ++currentDownloadBundleIndex; }
    void OnPressButtonRetry();
    void OnPressButtonCancel();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("ImageEpisodeIcon", &UIDownloadEpisode::ImageEpisodeIcon);
        f.Field("TextEpisodeNo", &UIDownloadEpisode::TextEpisodeNo);
        f.Field("TextProgress", &UIDownloadEpisode::TextProgress);
        f.Field("TextMessage", &UIDownloadEpisode::TextMessage);
        f.Field("ObjCloseButton", &UIDownloadEpisode::ObjCloseButton);
        f.Field("ObjRetryButton", &UIDownloadEpisode::ObjRetryButton);
        f.Method("OnPressButtonRetry", &UIDownloadEpisode::OnPressButtonRetry);
        f.Method("OnPressButtonCancel", &UIDownloadEpisode::OnPressButtonCancel);
    }

private:
    engine::Routine DownloadAssetBundle();
};
