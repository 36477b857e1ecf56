#pragma once
// The game scene's root: starts the level when the scene shows, and clears the board and its
// pooled pieces when the scene is left.
#include <memory>

#include "core/SceneClass.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Template.h"

class SceneGame : public SceneClass {
public:
    std::shared_ptr<const engine::Template> PrefabGamePlayingPool;
    engine::Ref<engine::GameObject> ObjPoolGamePlaying;
    engine::Ref<engine::GameObject> ObjPoolGameCharacterEffectRuvoru;
    engine::Ref<engine::GameObject> ObjPoolGameCharacterEffectWitch;

    // When set, the next show plays `MapData::main` as it stands instead of the level table's
    // record of its gid: a level read from a file is played as the file has it. Cleared on use.
    static inline bool playChosenLevelAsIs = false;

    engine::Routine OnSceneShow() override;
    void OnSceneHideStart() override;
    void OnSceneHideEnd() override;

    template <class F>
    static void DescribeFields(F& f) {
        SceneClass::DescribeFields(f);
        f.Field("PrefabGamePlayingPool", &SceneGame::PrefabGamePlayingPool);
        f.Field("ObjPoolGameCharacterEffectRuvoru", &SceneGame::ObjPoolGameCharacterEffectRuvoru);
        f.Field("ObjPoolGameCharacterEffectWitch", &SceneGame::ObjPoolGameCharacterEffectWitch);
    }

protected:
    void OnEnable() override;
};
