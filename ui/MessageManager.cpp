/*
 * Plays an illustrated story picture by picture, then loads the lobby. ShowMessage looks up the
 * text for intCurIndex and starts Change, which swaps the pictures and calls PlayText; that starts
 * Typing, which either advances the index and calls ShowMessage again or fades out the last
 * picture and moves on. The steps share str, the full text, and s, the part typed so far, so one
 * chain must end before another starts.
 */
#include "ui/MessageManager.h"

#include "core/LocalizeUtil.h"
#include "core/SceneControlManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/TypeRegistry.h"
#include "engine/platform/EncryptedPrefs.h"

VEX_REGISTER_COMPONENT(MessageManager);

void MessageManager::Start() {
    for (auto& img : img_messgae)
        if (engine::Image* i = img.Get()) i->SetAlpha(0);
    if (engine::Text* t = text.Get()) t->SetText("");
    if (engine::Image* f = imgFrame.Get()) f->SetAlpha(0);
    intCurIndex = 1;
    engine::EncryptedPrefs::SetBool("IsDoneMessage", true);
    engine::EncryptedPrefs::Save();
    // A story without pictures has nothing to show: straight on to the lobby.
    if (Count() == 0) {
        engine::Log::Error("MessageManager: the intro has no pictures");
        MoveToLobby();
        return;
    }
    ShowMessage();
}

engine::Image* MessageManager::Picture(int k) const {
    return k >= 0 && k < Count() ? img_messgae[k].Get() : nullptr;
}

void MessageManager::ShowMessage() {
    s.clear();
    str = LocalizeUtil::GetText("Message" + std::to_string(intCurIndex));
    engine::Image* outgoing = nullptr;
    engine::Image* incoming = nullptr;
    if (intCurIndex == 1) {
        if (engine::Text* t = text.Get()) t->SetText("");
        incoming = Picture(0);
    } else if (intCurIndex >= 2 && intCurIndex <= Count()) {
        // intCurIndex counts from 1 and Picture from 0: at index 3, picture 1 goes out and picture
        // 2 comes in.
        outgoing = Picture(intCurIndex - 2);
        incoming = Picture(intCurIndex - 1);
    } else {
        return;
    }
    StartCoroutine(Change(outgoing, incoming));
}

void MessageManager::FadeLabel(float to, float duration) {
    if (engine::Text* t = text.Get()) engine::Tweens::Fade(t, to, duration);
    if (engine::Image* f = imgFrame.Get()) engine::Tweens::Fade(f, to, duration);
}

engine::Routine MessageManager::Change(engine::Image* outgoing, engine::Image* incoming) {
    co_await engine::WaitSeconds{0.3f};
    if (outgoing) {
        // With the default fadeTime of 0.5 the label fades in 0.3 s, so it is gone before the wait
        // ends and the old text is cleared.
        FadeLabel(0, fadeTime - 0.2f);
        FadeOut(nullptr, outgoing);
        co_await engine::WaitSeconds{fadeTime};
    }
    SetMessageActive(intCurIndex);
    if (engine::Text* t = text.Get()) t->SetText("");
    FadeLabel(1, fadeTime);
    if (incoming) FadeIn(nullptr, incoming);
    co_await engine::WaitSeconds{fadeTime};
    PlayText();
}

void MessageManager::PlayText() {
    engine::Log::Info("MessageManager: text of " + std::to_string(str.size()) + " characters");
    StartCoroutine(Typing(static_cast<int>(str.size())));
}

// One byte is added every 0.1 s, so a two-byte character takes 0.2 s to appear. An empty text
// skips the loop, and the story still moves on after 0.5 s.
engine::Routine MessageManager::Typing(int length) {
    for (int j = 0; j < length; ++j) {
        co_await engine::WaitSeconds{0.1f};
        s += str[static_cast<size_t>(j)];
        // A character of several bytes shows once it is whole.
        if (j + 1 < length && (static_cast<unsigned char>(str[static_cast<size_t>(j) + 1]) & 0xC0) == 0x80) continue;
        if (engine::Text* t = text.Get()) t->SetText(s);
    }
    if (engine::Text* t = text.Get()) t->SetText(s);
    co_await engine::WaitSeconds{0.5f};
    if (intCurIndex < Count()) {
        ++intCurIndex;
        ShowMessage();
    } else {
        // If the last picture is null, Fade runs the action at once, so the move to the lobby
        // still happens.
        FadeOut([this] { MoveToLobby(); }, Picture(intCurIndex - 1));
        FadeLabel(0, fadeTime - 0.2f);
    }
}

void MessageManager::SetMessageActive(int index) {
    for (int k = 0; k < Count(); ++k)
        if (engine::Image* img = Picture(k)) img->gameObject()->SetActive(k + 1 == index);
}

void MessageManager::Fade(engine::Image* message, float to, Action action) {
    if (!message) {
        if (action) action();
        return;
    }
    // Keeps one running fade per picture by finishing the earlier one first. Its entry is erased
    // before Complete because the completion callback erases the same key, which would invalidate
    // the iterator.
    if (auto it = fades_.find(message); it != fades_.end()) {
        engine::Tween running = it->second;
        fades_.erase(it);
        running.Complete();
    }
    engine::Tween t = engine::Tweens::Fade(message, to, fadeTime);
    t.OnComplete([this, message, action] {
        fades_.erase(message);
        if (action) action();
    });
    fades_[message] = t;
}

void MessageManager::FadeIn(Action action, engine::Image* message) { Fade(message, 1, std::move(action)); }
void MessageManager::FadeOut(Action action, engine::Image* message) { Fade(message, 0, std::move(action)); }

void MessageManager::MoveToLobby() {
    SceneControlManager* scenes = SceneControlManager::instance.Get();
    if (!scenes) return;
    // The story's scene has no scene root, so the switch leaves it loaded: once the lobby
    // shows, its camera would go on drawing every later scene at its own scale.
    if (!lobbyShown_) {
        // Subscribed before LoadScene so the lobby's change event is not missed. The handle
        // doubles as a guard: a second call while it is set adds no second handler.
        lobbyShown_ = SceneControlManager::SceneChanged.Add([this] {
            SceneControlManager* m = SceneControlManager::instance.Get();
            if (!m || m->CurrentSceneType != SceneType::Lobby) return;
            SceneControlManager::SceneChanged.Remove(lobbyShown_);
            lobbyShown_ = {};
            if (engine::Scene* own = gameObject()->scene()) engine::SceneManager::UnloadSceneAsync(own);
        });
    }
    scenes->LoadScene(SceneType::Lobby, SceneChangeEffect::Color);
}

void MessageManager::OnDestroy() {
    // The handler captures this, so it must not outlive the component.
    if (lobbyShown_) SceneControlManager::SceneChanged.Remove(lobbyShown_);
    lobbyShown_ = {};
}
