#pragma once
// One row of the task list: title, reward, count, progress bar and done mark of a task.
#include "core/model/RedPacketTaskModel.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class UITaskCell : public engine::Behaviour {
public:
    engine::Ref<engine::Text> textName;
    engine::Ref<engine::Text> textCount;
    engine::Ref<engine::Text> textReward;
    engine::Ref<engine::Image> progress;
    engine::Ref<engine::GameObject> imageOver;
    engine::Ref<engine::Image> completeImg;
    RedPacketTaskModel data;

    void InitData(const RedPacketTaskModel& item);
    void InitView();

    // The row's bar: the watch-video row counts to 100 (full once its chain is finished),
    // every other row its target's count; a target count of 0 or less gives an empty bar.
    static float ProgressFill(const RedPacketTaskModel& task);
    // The row's title: the invite-share task's by its finish count, else the target's name.
    static std::string Title(const RedPacketTaskModel& task);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("textName", &UITaskCell::textName);
        f.Field("textCount", &UITaskCell::textCount);
        f.Field("textReward", &UITaskCell::textReward);
        f.Field("progress", &UITaskCell::progress);
        f.Field("imageOver", &UITaskCell::imageOver);
        f.Field("completeImg", &UITaskCell::completeImg);
    }

protected:
    void Start() override;
};
