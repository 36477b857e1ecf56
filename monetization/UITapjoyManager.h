#pragma once
// The offer wall's reward panel: names the product and the currency earned with its image and
// the balance. Nothing in the game opens it yet; the offer wall's own reward goes through the
// reward popup (TapjoyManager).
#include <memory>
#include <string>

#include "core/ImageData.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class UITapjoyManager : public engine::Behaviour {
public:
    static inline engine::Ref<UITapjoyManager> Instance;

    engine::Ref<engine::GameObject> RewardPanel;
    engine::Ref<engine::Text> InfoText;
    engine::Ref<engine::Text> CoinNum;
    engine::Ref<engine::Text> ConfirmButtonText;
    engine::Ref<engine::Image> CoinImage;
    std::shared_ptr<ImageData> imageData;
    int CurrencyAmount = 0;
    std::string CurrencyName;
    std::string ProName;

    void ShowRewardPanel(const std::string& productName, const std::string& currencyName, int balance);
    void AddGameCoin() {}

    template <class F>
    static void DescribeFields(F& f) {
        f.Field("RewardPanel", &UITapjoyManager::RewardPanel);
        f.Field("InfoText", &UITapjoyManager::InfoText);
        f.Field("CoinNum", &UITapjoyManager::CoinNum);
        f.Field("ConfirmButtonText", &UITapjoyManager::ConfirmButtonText);
        f.Field("CoinImage", &UITapjoyManager::CoinImage);
        f.Method("AddGameCoin", &UITapjoyManager::AddGameCoin);
    }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
