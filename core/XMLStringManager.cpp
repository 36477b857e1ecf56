/*
 * Holds the string table and localized sprites of the selected language and switches both.
 * LoadData replaces the table at once, then starts a coroutine only if the language changed; that
 * loads the new atlas and, except on a first load, refreshes the texts and images on screen behind
 * the loading cover.
 */
#include "core/XMLStringManager.h"

#include "core/LocalizingImage.h"
#include "core/LocalizingText.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT(XMLStringManager);

void XMLStringManager::Awake() {
    MonoSingleton<XMLStringManager>::Awake();
    LoadData(LanguageCode::en, true);
}

void XMLStringManager::LoadData(LanguageCode newLangCode, bool firstLoad) {
    StringDataTable table;
    table.Load(TableResource, newLangCode);
    Table = std::move(table);
    LanguageCode before = SelectedLanguageCode;
    SelectedLanguageCode = newLangCode;
    isInit = true;
    // The selection starts as English, so the English load in Awake starts no coroutine and leaves
    // the atlas absent.
    if (before != newLangCode) StartCoroutine(RefreshAllLocalizingUI(newLangCode, firstLoad));
}

engine::Routine XMLStringManager::RefreshAllLocalizingUI(LanguageCode newLangCode, bool firstLoad) {
    if (!firstLoad) {
        if (hooks.showLoading) hooks.showLoading();
        // Gives the cover a frame to appear before the loading and refreshing below, which run
        // without a pause.
        co_await engine::NextFrame{};
    }
    std::map<std::string, std::shared_ptr<const engine::Sprite>, std::less<>> atlas;
    for (const auto& sprite : engine::Resources::LoadAllSprites(AtlasPrefix + LanguageCodeName(newLangCode)))
        if (sprite) atlas.emplace(sprite->name, sprite);
    dicLocalizeAtlas = std::move(atlas);
    if (firstLoad) co_return;
    for (LocalizingText* text : engine::Object::FindObjectsOfType<LocalizingText>()) text->Refresh();
    for (LocalizingImage* image : engine::Object::FindObjectsOfType<LocalizingImage>()) image->Refresh();
    if (hooks.hideLoading) hooks.hideLoading();
}

std::string XMLStringManager::GetString(std::string_view index) const {
    StringData data;
    if (!Table.LookupData(index, data) || !data.m_strData) return "";
    return *data.m_strData;
}

std::shared_ptr<const engine::Sprite> XMLStringManager::GetSprite(std::string_view imageName) const {
    if (!dicLocalizeAtlas) return nullptr;
    auto it = dicLocalizeAtlas->find(imageName);
    return it == dicLocalizeAtlas->end() ? nullptr : it->second;
}
