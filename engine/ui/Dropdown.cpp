/*
 * Keeps a chosen index into a list of options, shows it in the caption and builds the pop-up list
 * from fresh objects whenever it opens. Show creates a blocker and a list under the root canvas,
 * with one button per option; clicking a row sets the value and then hides the list, clicking the
 * blocker only hides it. Value changes go through Set, which clamps, refreshes the caption and
 * then reports. The reference to the list object doubles as the open flag, and Hide destroys both
 * objects and clears the references.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

namespace {

// Anchors on opposite corners with no size delta make the rect follow its parent's size.
void Stretch(RectTransform* rt) {
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
}

// Full parent width, hung from the top edge; y points up, so row 2 of height 30 has top 60 and is
// placed at -60.
void TopRow(RectTransform* rt, float top, float height) {
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({1, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({0, height});
    rt->SetAnchoredPosition({0, -top});
}

}  // namespace

// The list, blocker and row references are left out, so a copy starts closed and its Hide can't
// destroy the original's list.
Dropdown::Dropdown(const Dropdown& o)
    : Selectable(o),
      templateRect(o.templateRect),
      captionText(o.captionText),
      captionImage(o.captionImage),
      options(o.options),
      onValueChanged(o.onValueChanged),
      value_(o.value_) {}

Dropdown::~Dropdown() = default;

void Dropdown::Start() { RefreshShownValue(); }

void Dropdown::OnDisable() {
    // The list hangs under the root canvas, not under this object, so it would stay on screen if
    // it were not closed here.
    Hide();
    Selectable::OnDisable();
}

void Dropdown::Set(int v, bool notify) {
    // With no options the upper bound is still 0, which keeps the clamp range valid and the value
    // at 0.
    int maxIndex = std::max(0, static_cast<int>(options.size()) - 1);
    v = std::clamp(v, 0, maxIndex);
    // Choosing the current value again sends no event, but the caption is redrawn in case the
    // option's text or image changed.
    if (v == value_) {
        RefreshShownValue();
        return;
    }
    value_ = v;
    RefreshShownValue();
    // Comes last so that listeners see the new value and caption.
    if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    // Options can be changed from outside without touching the value, so an index out of range
    // shows an empty caption.
    const OptionData* o =
        value_ >= 0 && value_ < static_cast<int>(options.size()) ? &options[static_cast<size_t>(value_)] : nullptr;
    if (Text* t = captionText.Get()) t->text = o ? o->text : "";
    if (Image* img = captionImage.Get()) {
        img->sprite = o ? o->image : nullptr;
        // Switched off without a sprite, so no blank image is drawn.
        img->SetEnabled(img->sprite != nullptr);
    }
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back(OptionData{t, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    // Goes back to 0 without an event.
    value_ = 0;
    RefreshShownValue();
}

std::vector<GameObject*> Dropdown::ListRows() const {
    std::vector<GameObject*> out;
    for (const auto& r : rows_)
        if (r.Get()) out.push_back(r.Get());
    return out;
}

void Dropdown::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left || !IsActive() || !IsInteractable()) return;
    if (IsExpanded()) Hide();
    else Show();
}

void Dropdown::Show() {
    if (IsExpanded() || !IsActive() || !IsInteractable() || options.empty()) return;
    RectTransform* own = gameObject()->rectTransform();
    Canvas* near = gameObject()->GetComponentInParent<Canvas>();
    if (!own || !near) return;
    Canvas* root = near->rootCanvas();
    Transform* rootT = root->transform();

    // The drop-down's rect in the root canvas's own space.
    Vector3 corners[4];
    own->GetWorldCorners(corners);
    Vector3 bottomLeft = rootT->InverseTransformPoint(corners[0]);
    Vector3 topRight = rootT->InverseTransformPoint(corners[2]);
    float width = topRight.x - bottomLeft.x;
    // Rows are as high as the drop-down itself, but at least 20 units.
    float rowH = std::max(20.0f, topRight.y - bottomLeft.y);
    int n = static_cast<int>(options.size());
    float fullH = rowH * n;
    float listH = templateRect.Get() ? templateRect->rect().height : rowH * std::min(n, 5);
    // At least one row and never more than all of them: with 8 rows of 30, a template of 400 is
    // cut to 240 and one of 10 raised to 30; without a template it is 150.
    listH = std::min(std::max(listH, rowH), fullH);

    // The buttons hold this reference instead of a plain pointer, since the drop-down may be gone
    // when one is clicked.
    Ref<Dropdown> self(this);
    GameObject* blocker = GameObject::CreateUI("Blocker", rootT);
    Stretch(blocker->rectTransform());
    auto* bc = blocker->AddComponent<Canvas>();
    bc->overrideSorting = true;
    // One below the list's order, so the list stays in front and clicks on its rows are not caught
    // by the blocker.
    bc->sortingOrder = 29999;
    blocker->AddComponent<Image>()->color = Color::clear();
    blocker->AddComponent<Button>()->onClick.AddListener([self] {
        if (Dropdown* d = self.Get()) d->Hide();
    });

    GameObject* list = GameObject::CreateUI("Dropdown List", rootT);
    RectTransform* lrt = list->rectTransform();
    lrt->SetAnchorMin({0.5f, 0.5f});
    lrt->SetAnchorMax({0.5f, 0.5f});
    // The pivot is the top left corner, so the list hangs down from the point it is placed at.
    lrt->SetPivot({0, 1});
    lrt->SetSizeDelta({width, listH});
    // The root canvas's rect is centred on its pivot.
    Rect rootRect = root->gameObject()->rectTransform() ? root->gameObject()->rectTransform()->rect() : Rect();
    Vector2 centre = rootRect.center();
    // The corner was measured from the root's pivot but the anchor is the middle of its rect, so
    // the offset between the two is taken off.
    lrt->SetAnchoredPosition({bottomLeft.x - centre.x, bottomLeft.y - centre.y});
    auto* lc = list->AddComponent<Canvas>();
    lc->overrideSorting = true;
    lc->sortingOrder = 30000;
    list->AddComponent<Image>()->color = Color(0.97f, 0.97f, 0.97f, 1);
    list->AddComponent<RectMask2D>();

    Transform* rowsParent = list->transform();
    // The half unit keeps rounding from adding a scroll view to a list that fits.
    if (fullH > listH + 0.5f) {
        GameObject* contentObj = GameObject::CreateUI("Content", list->transform());
        TopRow(contentObj->rectTransform(), 0, fullH);
        auto* scroll = list->AddComponent<ScrollRect>();
        scroll->content = contentObj->rectTransform();
        scroll->horizontal = false;
        scroll->movementType = ScrollRect::MovementType::Clamped;
        rowsParent = contentObj->transform();
        // Keep the chosen row in view.
        float top = std::clamp(rowH * value_ - (listH - rowH) / 2, 0.0f, fullH - listH);
        // A positive offset moves the content up. Row 6 of 8, 30 high in a list of 150, wants 180
        // - 60 = 120 to be centred, and the clamp holds it at 90, the end of the content.
        contentObj->rectTransform()->SetAnchoredPosition({0, top});
    }

    rows_.clear();
    int fontSize = captionText.Get() ? captionText->fontSize : 14;
    for (int i = 0; i < n; ++i) {
        GameObject* row = GameObject::CreateUI("Item " + std::to_string(i) + ": " + options[i].text, rowsParent);
        TopRow(row->rectTransform(), rowH * i, rowH);
        auto* bg = row->AddComponent<Image>();
        bg->color = i == value_ ? Color(0.78f, 0.86f, 1.0f, 1) : Color(1, 1, 1, 1);
        row->AddComponent<Button>()->onClick.AddListener([self, i] {
            if (Dropdown* d = self.Get()) {
                d->SetValue(i);
                d->Hide();
            }
        });
        GameObject* label = GameObject::CreateUI("Item Label", row->transform());
        RectTransform* lr = label->rectTransform();
        Stretch(lr);
        lr->SetOffsetMin({10, 0});
        lr->SetOffsetMax({-10, 0});
        auto* t = label->AddComponent<Text>();
        t->text = options[i].text;
        t->fontSize = fontSize;
        t->alignment = TextAnchor::MiddleLeft;
        // The label lies over the row and must let the pointer through to the row's button.
        t->raycastTarget = false;
        rows_.emplace_back(row);
    }
    // From here on IsExpanded is true.
    list_ = list;
    blocker_ = blocker;
}

void Dropdown::Hide() {
    if (GameObject* l = list_.Get()) Object::Destroy(l);
    if (GameObject* b = blocker_.Get()) Object::Destroy(b);
    // Cleared at once, so the drop-down counts as closed and can open again without waiting for
    // the objects to go.
    list_.Reset();
    blocker_.Reset();
    rows_.clear();
}

}  // namespace engine
