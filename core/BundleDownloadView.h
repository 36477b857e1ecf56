#pragma once
// What a pack download shows on the view that follows it (the episode download popup, which
// the UI layer builds on this).
class BundleDownloadView {
public:
    // One dependency of the pack has finished loading.
    virtual void OnDependencyLoaded() = 0;
    // The download of the pack itself, 0 to 1.
    virtual void SetProgress(float value) = 0;

protected:
    ~BundleDownloadView() = default;
};
