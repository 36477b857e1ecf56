#pragma once
// An image whose sprite is replaced by the localized sprite of the same name once a language
// other than English is selected.
#include "core/StringDataTable.h"
#include "engine/Behaviour.h"
#include "engine/TypeRegistry.h"

class LocalizingImage : public engine::Behaviour {
public:
    bool isInit = false;
    LanguageCode setLangCode = LanguageCode::en;

    void Refresh();

protected:
    void Start() override;
    void OnEnable() override;
};
