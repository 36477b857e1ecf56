/*
 * Builds a scriptable store from the settings and has the player confirm its purchases in a yes/no
 * box. The product list is read once, into the fake store and into a map of display titles; the
 * confirmer keeps that map alive and looks the title up when a purchase asks for an answer.
 * Installing is a separate step, so the store can also be made without replacing the current one.
 */
#include "monetization/DemoStore.h"

#include <map>
#include <string>

#include "engine/Log.h"
#include "engine/platform/Settings.h"
#include "ui/PopupManager.h"

std::shared_ptr<sdk::FakeStoreSdk> MakeDemoStore() {
    std::optional<engine::Json> products = engine::Settings::Get("store.demo.products");
    if (!engine::Settings::GetBool("store.demo.enabled") || !products || !products->is_array()) return nullptr;
    auto store = std::make_shared<sdk::FakeStoreSdk>();
    // The names the store shows a product by; a product the settings give none is named
    // plainly, never by its store id.
    auto titles = std::make_shared<std::map<std::string, std::string>>();
    for (const auto& p : *products) {
        if (!p.is_object() || !p.contains("id") || !p["id"].is_string()) {
            engine::Log::Error("store.demo: a product without an id is left out");
            continue;
        }
        sdk::StoreProduct product;
        product.definition.id = p["id"].get<std::string>();
        if (std::string title = p.value("title", std::string()); !title.empty()) (*titles)[product.definition.id] = title;
        product.localizedPriceString = p.value("price", std::string());
        product.localizedPrice = p.value("amount", 0.0);
        product.isoCurrencyCode = p.value("currency", std::string("USD"));
        store->AddProduct(product);
    }
    store->SetConfirmer([titles](const sdk::StoreProduct& product, std::function<void(bool)> answer) {
        // One answer, whichever button ends the box.
        auto once = std::make_shared<std::function<void(bool)>>(std::move(answer));
        // The button callbacks hold copies of this reply, and the copies share the one stored
        // answer through the pointer.
        auto reply = [once](bool yes) {
            if (!*once) return;
            // The answer is taken out and cleared before it runs, so a second reply from inside it
            // finds nothing to call.
            auto f = std::move(*once);
            *once = nullptr;
            f(yes);
        };
        // A desktop aid, in plain words: never mistaken for a real payment.
        auto named = titles->find(product.definition.id);
        const std::string name = named != titles->end() ? named->second : std::string("this item");
        std::string message = "Buy " + name + " for " + product.localizedPriceString +
                              "? This is a test store: no money is taken.";
        std::string title = "Test Store";
        PopupCommon* box = PopupManager::Instance()->OpenCommonPopup(
            PopupType::PopupCommonYesNo, title, message, [reply] { reply(false); },
            [reply] { reply(true); }, [reply] { reply(false); });
        // Without a box no button can answer, so the purchase is declined here instead of being
        // left waiting.
        if (!box) reply(false);
    });
    return store;
}

void InstallDemoStore() {
    if (auto store = MakeDemoStore()) sdk::StoreSdk::Install(store);
}
