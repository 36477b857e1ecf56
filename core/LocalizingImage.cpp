/*
 * Start and OnEnable both lead to Refresh, which records the language it applied so that a later
 * enable swaps the sprite again only after a language change.
 */
#include "core/LocalizingImage.h"

#include "core/XMLStringManager.h"
#include "engine/ui/Image.h"

VEX_REGISTER_COMPONENT(LocalizingImage);

void LocalizingImage::Start() {
    if (XMLStringManager::Instance()->SelectedLanguageCode != LanguageCode::en) Refresh();
}

void LocalizingImage::OnEnable() {
    if (!isInit) return;
    if (XMLStringManager::Instance()->SelectedLanguageCode != setLangCode) Refresh();
}

void LocalizingImage::Refresh() {
    XMLStringManager* manager = XMLStringManager::Instance();
    if (auto* image = GetComponent<engine::Image>()) {
        // The current sprite's name is the look-up key for its replacement.
        std::string name = image->sprite ? image->sprite->name : std::string();
        image->sprite = manager->GetSprite(name);
    }
    isInit = true;
    setLangCode = manager->SelectedLanguageCode;
}
