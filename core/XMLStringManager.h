#pragma once
// The game UI string table and the localized sprites. The table is loaded in English when
// the manager is created; the sprites of a language's atlas take effect once another
// language is selected.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/MonoSingleton.h"
#include "core/StringDataTable.h"
#include "engine/Resources.h"
#include "engine/Routine.h"

// The loading cover a language switch shows while it refreshes the texts; the game installs
// it at start-up (unset: no cover).
struct XMLStringManagerHooks {
    // UIManager.ShowLoading / HideLoading.
    std::function<void()> showLoading;
    std::function<void()> hideLoading;
};

class XMLStringManager : public MonoSingleton<XMLStringManager> {
public:
    static inline XMLStringManagerHooks hooks;
    static constexpr const char* TableResource = "Table/StrIndex";
    static constexpr const char* AtlasPrefix = "AtlasLocalizeImage/AtlasLocalize_";

    // Sprite name to sprite; absent until an atlas has been loaded.
    std::optional<std::map<std::string, std::shared_ptr<const engine::Sprite>, std::less<>>> dicLocalizeAtlas;
    std::vector<std::string> FontListByLanguageCode;
    bool isInit = false;
    LanguageCode SelectedLanguageCode = LanguageCode::en;
    StringDataTable Table;

    void LoadData(LanguageCode newLangCode, bool firstLoad);
    engine::Routine RefreshAllLocalizingUI(LanguageCode newLangCode, bool firstLoad);
    // The text of the index in the loaded language; "" when missing.
    std::string GetString(std::string_view index) const;
    // The localized sprite of that name; null when missing or when no atlas is loaded.
    std::shared_ptr<const engine::Sprite> GetSprite(std::string_view imageName) const;

protected:
    void Awake() override;
};
