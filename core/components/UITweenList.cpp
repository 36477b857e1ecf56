/*
 * Orders both tween lists and puts them at rest on waking, then restarts one whole list per play
 * call. The sort runs only in Awake, so entries appended later play in the order they were added.
 * Playing one list does not disable the other.
 */
#include "core/components/UITweenList.h"

#include <algorithm>
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(UITweenList);

namespace {

using TweenRefs = std::vector<engine::Ref<TweenComponent>>;

// Largest delay first; equal delays keep their order; missing entries go last.
void SortByDelay(TweenRefs& list) {
    std::stable_sort(list.begin(), list.end(), [](const engine::Ref<TweenComponent>& a, const engine::Ref<TweenComponent>& b) {
        const TweenComponent* ta = a.Get();
        const TweenComponent* tb = b.Get();
        // Two missing entries compare false both ways and so count as equal, which keeps this the
        // strict ordering that stable_sort requires.
        if (!ta || !tb) return ta != nullptr && tb == nullptr;
        return ta->delay > tb->delay;
    });
}

void Hold(const TweenRefs& list) {
    for (const auto& ref : list) {
        if (TweenComponent* t = ref.Get()) {
            t->SetEnabled(false);
            t->ResetToBeginning();
        }
    }
}

void Play(const TweenRefs& list) {
    for (const auto& ref : list) {
        if (TweenComponent* t = ref.Get()) {
            // Rewinding first makes a repeated play start over instead of resuming.
            t->ResetToBeginning();
            t->SetEnabled(true);
        }
    }
}

}  // namespace

void UITweenList::Awake() {
    SortByDelay(m_listTweenOpen);
    SortByDelay(m_listTweenClose);
    Hold(m_listTweenClose);
    Hold(m_listTweenOpen);
}

void UITweenList::PlayTweenListOpen() { Play(m_listTweenOpen); }

void UITweenList::PlayTweenListClose() { Play(m_listTweenClose); }
