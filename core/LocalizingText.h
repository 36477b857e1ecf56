#pragma once
// A label that shows the language-table text of its key (the template's text stays when the
// key has no text).
#include <string>

#include "engine/Behaviour.h"
#include "engine/TypeRegistry.h"

class LocalizingText : public engine::Behaviour {
public:
    std::string StringKey;

    void Refresh();

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("StringKey", &LocalizingText::StringKey);
    }

protected:
    void Start() override { Refresh(); }
};
