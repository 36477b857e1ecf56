#pragma once
// The drop-list panels of the generators, one per generator and numbered as the grid numbers
// them. The grid's generator bookkeeping (MapToolManager) makes, numbers and destroys the
// panels; a panel's entries write the sub-board's drop list of its generator at once.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/level/MapDataGeneratorDrop.h"
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class GameObject;
class Image;
class InputField;
class Template;
class Text;
struct Sprite;
}  // namespace engine

namespace vantrel::qm::maptool {

// ---- plain generators ----

class GeneratorDropList : public engine::Behaviour {
public:
    int generatorNo = 0;
    engine::Ref<engine::Text> TextGeneratorIndex;
    std::vector<engine::Ref<engine::Image>> ImageDropBlocks;  // the entries' chip pictures
    // The entry the selection frame tints: the picture's parent.
    engine::GameObject* EntryFrame(int index) const;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("TextGeneratorIndex", &GeneratorDropList::TextGeneratorIndex);
        f.Field("ImageDropBlocks", &GeneratorDropList::ImageDropBlocks);
    }

    void SetGeneratorNo(int n);
    // Shows the key on entry index: "RA" (a random chip) shows no chip, only the entry's own
    // picture of a random drop.
    void SetBlock(int index, const std::string& key);
    // Whether entry index shows a chip (not the random drop's picture).
    bool ShowsChip(int index) const;
    void OnPressSelectDropBlockButton(int dropIndex);

protected:
    void Awake() override;

private:
    void KeepRandomSprites();
    std::vector<std::shared_ptr<const engine::Sprite>> randomSprites_;  // each entry's own picture
    bool wired_ = false;
};

class MapToolGeneratorMenu : public engine::Behaviour {
public:
    std::vector<GeneratorDropList*> listGeneratorDropList;  // in number order
    engine::Ref<engine::GameObject> ObjGeneratorListContent;
    engine::Ref<engine::GameObject> ObjBlockListContent;  // the chip palette, buttons named by key
    std::shared_ptr<const engine::Template> PrefabGeneratorList;
    engine::Ref<GeneratorDropList> SelectedGeneratorDropList;
    int SelectedGeneratorDropListIndex = -1;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("ObjGeneratorListContent", &MapToolGeneratorMenu::ObjGeneratorListContent);
        f.Field("ObjBlockListContent", &MapToolGeneratorMenu::ObjBlockListContent);
        f.Field("PrefabGeneratorList", &MapToolGeneratorMenu::PrefabGeneratorList);
    }

    void OnPressSelectGeneratorDropList(GeneratorDropList* dropList, int index);
    void OnPressSelectBlock(engine::GameObject* button);
    void OnKeyPressSelectBlock(int blockId);

    void AddGenerator();
    void RemoveGenerator(int n);
    void RefreshGenerator();
    void Reset();
    void RefreshFromMapData(int slotX, int slotY, int generatorIndex);
    GeneratorDropList* Panel(int generatorNo) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void WriteEntry(const std::string& key);
    bool wired_ = false;
};

// ---- special generators ----

class GeneratorSpecialDropList;

class GeneratorSpecialDropItems : public engine::Behaviour {
public:
    engine::Ref<engine::InputField> InputProb;
    engine::Ref<GeneratorSpecialDropList> list;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("InputProb", &GeneratorSpecialDropItems::InputProb);
    }
    void OnEndEdit(const std::string& text);
};

class GeneratorSpecialDropList : public engine::Behaviour {
public:
    int generatorNo = 0;
    engine::Ref<engine::Text> TextGeneratorIndex;
    engine::Ref<engine::Text> TextTotalProb;
    engine::Ref<engine::GameObject> ObjItems;  // one child per code, named by it
    std::map<std::string, GeneratorSpecialDropItems*> dicItems;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("TextGeneratorIndex", &GeneratorSpecialDropList::TextGeneratorIndex);
        f.Field("TextTotalProb", &GeneratorSpecialDropList::TextTotalProb);
        f.Field("ObjItems", &GeneratorSpecialDropList::ObjItems);
    }

    void SetGeneratorNo(int n);
    void OnChangeItemsProb(const std::string& objName, const std::string& strProb);
    void RefreshTotalProb();
    void SetBlock(const std::string& block, int prob);
    const std::map<std::string, GeneratorSpecialDropItems*>& Items();

protected:
    void Awake() override { Items(); }

private:
    bool filled_ = false;
};

class MapToolGeneratorSpecialMenu : public engine::Behaviour {
public:
    static inline const std::array<const char*, MaxDropProbListEntries>& blockListNames =
        MapDataGeneratorSpecialDrop::blockListNames;
    static int GetGeneratorSpecialBlockIndex(const std::string& code) {
        return MapDataGeneratorSpecialDrop::GetSpecialBlockIndex(code);
    }

    std::vector<GeneratorSpecialDropList*> listGeneratorSpecialDropList;
    engine::Ref<engine::GameObject> ObjGeneratorListContent;
    std::shared_ptr<const engine::Template> PrefabGeneratorList;

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("ObjGeneratorListContent", &MapToolGeneratorSpecialMenu::ObjGeneratorListContent);
        f.Field("PrefabGeneratorList", &MapToolGeneratorSpecialMenu::PrefabGeneratorList);
    }

    static void SetProb(int generatorIndex, const std::string& blockName, int prob);

    void AddGenerator();
    void RemoveGenerator(int n);
    void RefreshGenerator();
    void Reset();
    void RefreshFromMapData(int slotX, int slotY, int generatorIndex);
    GeneratorSpecialDropList* Panel(int generatorNo) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace vantrel::qm::maptool
