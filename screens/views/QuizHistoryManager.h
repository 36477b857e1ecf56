/*
 * Declares two panels, each paired with a row class of its own. A panel holds the row template,
 * the parent the rows go under and the rows made so far; its UpdateList hands each record to a
 * row's UpdateItem as ready-made text. The DescribeFields templates list members by name for a
 * visitor object, which is how the refs and the close handlers are exposed. Each panel publishes
 * itself through a static Instance that is set in Awake and cleared in OnDestroy.
 */
#pragma once
// The quiz's winners' lists over the points centre: the winners of all players (with their
// pictures) and the player's own wins. Rows are made from a row template once and reused.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Template.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

// One row of the all-players list. It stores nothing but refs to its labels and picture, so a
// reused row shows just what the last UpdateItem gave it.
class QuizHistoryItem : public engine::Behaviour {
public:
    engine::Ref<engine::Text> _TextID;
    engine::Ref<engine::Text> _TextNum;
    engine::Ref<engine::Text> _TextName;
    engine::Ref<engine::Image> _ImageIcon;

    // The id arrives as finished label text, suffix included, while count is turned into text
    // here. The name is shown with rich text off.
    void UpdateItem(const std::string& id, int count, const std::string& name, const std::string& headUrl);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("_TextID", &QuizHistoryItem::_TextID);
        f.Field("_TextNum", &QuizHistoryItem::_TextNum);
        f.Field("_TextName", &QuizHistoryItem::_TextName);
        f.Field("_ImageIcon", &QuizHistoryItem::_ImageIcon);
    }
};

// One row of the player's own list: it has no picture.
class QuizMyHistoryItem : public engine::Behaviour {
public:
    engine::Ref<engine::Text> _TextID;
    engine::Ref<engine::Text> _TextNum;
    engine::Ref<engine::Text> _TextName;

    // The name parameter carries the formatted prize in this list, since the winner is always the
    // player; it ends up in _TextName.
    void UpdateItem(const std::string& id, int count, const std::string& name);

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("_TextID", &QuizMyHistoryItem::_TextID);
        f.Field("_TextNum", &QuizMyHistoryItem::_TextNum);
        f.Field("_TextName", &QuizMyHistoryItem::_TextName);
    }
};

class QuizHistoryManager : public engine::Behaviour {
public:
    // Empty before Awake and after OnDestroy, so callers must check Get() for null.
    static inline engine::Ref<QuizHistoryManager> Instance;

    engine::Ref<engine::Text> _TextMoney;
    engine::Ref<engine::Text> _TextPerson;
    engine::Ref<engine::Text> _TextTitle;
    engine::Ref<engine::Text> _TextTitle_1;
    engine::Ref<engine::Text> _TextTitle_2;
    engine::Ref<engine::Text> _TextTitle_3;
    engine::Ref<engine::Transform> _ScrollContent;
    std::shared_ptr<const engine::Template> _ItemPrefab;
    // Slot i belongs to record i. The list grows as needed and does not shrink when records go;
    // surplus rows are only deactivated. It is left out of DescribeFields because it is built at
    // run time.
    std::vector<engine::Ref<QuizHistoryItem>> _ItemList;
    // True from OnEnable to OnDisable, that is, while the panel is open.
    bool _bIsUpdate = false;

    // Redraws from what QuizData holds now and sends no request, so it can be called again
    // whenever that data changes.
    void UpdateList();
    bool IsUpdate() const { return _bIsUpdate; }
    void ClosePanel();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("_TextMoney", &QuizHistoryManager::_TextMoney);
        f.Field("_TextPerson", &QuizHistoryManager::_TextPerson);
        f.Field("_TextTitle", &QuizHistoryManager::_TextTitle);
        f.Field("_TextTitle_1", &QuizHistoryManager::_TextTitle_1);
        f.Field("_TextTitle_2", &QuizHistoryManager::_TextTitle_2);
        f.Field("_TextTitle_3", &QuizHistoryManager::_TextTitle_3);
        f.Field("_ScrollContent", &QuizHistoryManager::_ScrollContent);
        f.Field("_ItemPrefab", &QuizHistoryManager::_ItemPrefab);
        f.Method("ClosePanel", &QuizHistoryManager::ClosePanel);
    }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;
};

// The player's own wins. Unlike the all-players panel it doesn't draw on enabling: it shows the
// loading layer and requests the data, and the list changes when UpdateList is called.
class QuizMyHistoryManager : public engine::Behaviour {
public:
    static inline engine::Ref<QuizMyHistoryManager> Instance;
    // The longest time, in seconds, that OnEnable leaves the loading layer up.
    static constexpr float kLoadingSeconds = 10.0f;

    engine::Ref<engine::Text> _TextMoney;
    engine::Ref<engine::Text> _TextPerson;
    engine::Ref<engine::Text> _TextTitle;
    engine::Ref<engine::Text> _TextTitle_1;
    engine::Ref<engine::Text> _TextTitle_2;
    engine::Ref<engine::Text> _TextTitle_3;
    engine::Ref<engine::Transform> _ScrollContent;
    std::shared_ptr<const engine::Template> _ItemPrefab;
    std::vector<engine::Ref<QuizMyHistoryItem>> _ItemList;
    // The body with the list and the body for "no wins"; UpdateList shows one and hides the other.
    engine::Ref<engine::GameObject> _PanelContent;
    engine::Ref<engine::GameObject> _PanelNone;

    void UpdateList();
    // Can be called before the time limit runs out: it cancels the pending timed call as well as
    // hiding the layer.
    void StopLoading();
    void ClosePanel();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("_TextMoney", &QuizMyHistoryManager::_TextMoney);
        f.Field("_TextPerson", &QuizMyHistoryManager::_TextPerson);
        f.Field("_TextTitle", &QuizMyHistoryManager::_TextTitle);
        f.Field("_TextTitle_1", &QuizMyHistoryManager::_TextTitle_1);
        f.Field("_TextTitle_2", &QuizMyHistoryManager::_TextTitle_2);
        f.Field("_TextTitle_3", &QuizMyHistoryManager::_TextTitle_3);
        f.Field("_ScrollContent", &QuizMyHistoryManager::_ScrollContent);
        f.Field("_ItemPrefab", &QuizMyHistoryManager::_ItemPrefab);
        f.Field("_PanelContent", &QuizMyHistoryManager::_PanelContent);
        f.Field("_PanelNone", &QuizMyHistoryManager::_PanelNone);
        f.Method("ClosePanel", &QuizMyHistoryManager::ClosePanel);
    }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
};
