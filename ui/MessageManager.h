#pragma once
// The illustrated story of a first start: picture after picture fades in with its text typed
// out under it in a frame, then the last picture fades out and the lobby loads. The intro is
// marked as seen ("IsDoneMessage" in the encrypted store) as soon as it starts, so it shows
// at most once even when the app is closed half-way.
#include <map>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class MessageManager : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    std::vector<engine::Ref<engine::Image>> img_messgae;
    engine::Ref<engine::Image> imgFrame;
    engine::Ref<engine::Text> text;
    std::string str;
    std::string s;
    float fadeTime = 0.5f;
    int intCurIndex = 1;

    void ShowMessage();
    void PlayText();
    void SetMessageActive(int index);
    void FadeIn(Action action, engine::Image* message);
    void FadeOut(Action action, engine::Image* message);
    void MoveToLobby();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("img_messgae", &MessageManager::img_messgae);
        f.Field("imgFrame", &MessageManager::imgFrame);
        f.Field("text", &MessageManager::text);
        f.Field("fadeTime", &MessageManager::fadeTime);
    }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    int Count() const { return static_cast<int>(img_messgae.size()); }
    engine::Image* Picture(int k) const;
    engine::Routine Change(engine::Image* outgoing, engine::Image* incoming);
    engine::Routine Typing(int length);
    void FadeLabel(float to, float duration);
    void Fade(engine::Image* message, float to, Action action);
    std::map<engine::Image*, engine::Tween> fades_;
    engine::EventHandle lobbyShown_;
};
