#pragma once
// The offer wall. Connection is asked for lazily by the readiness test; once connected the
// "Offerwall" placement is created and its content requested. The wall pays in its own
// currency: every balance of 1 or more is spent whole, and each spend reply credits the
// amount that spend asked for (earned by Tapjoy) and shows it in the reward popup. One spend
// is outstanding at a time, so a balance reported twice is not credited twice.
#include <optional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class TapjoyManager : public engine::Behaviour {
public:
    static constexpr const char* AppLaunchPlacementName = "App Launch";
    static constexpr const char* AppClosePlacementName = "App Close";
    static constexpr const char* MainMenuPlacementName = "Main Menu";
    static constexpr const char* PausePlacementName = "Pause";
    static constexpr const char* LevelUpPlacementName = "Level Up";
    static constexpr const char* OfferwallPlacementName = "Offerwall";

    static inline engine::Ref<TapjoyManager> Instance;

    int CurrencyAmount = 0;
    std::string CurrencyName;
    bool OfferwallPlacement = false;  // created once connected

    void ShowTapjoyPlacement(const std::string& placementName);
    bool IsContentReady(const std::string& placementName);
    // The placement of that name, if it was created (only the offer wall's ever is); none for
    // other names.
    std::optional<std::string> GetPlacement(const std::string& placementName) const;
    bool isTapjoyConnect();
    void GetCurrencyBalance();
    void CreateTapjoyPlacement();

    // The amount of the spend awaiting its reply (0: none).
    int pendingSpend() const { return pendingSpend_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnBalance(const std::string& currency, int balance);
    void OnSpend(const std::string& currency, int newBalance);
    int pendingSpend_ = 0;
};

// Credits wall coins and shows them in the reward popup (shared by both walls).
void CreditWallCoins(int amount, int earnedBy);
