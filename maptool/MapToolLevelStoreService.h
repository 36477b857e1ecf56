#pragma once
// Puts the editor's level store behind the game server's editor requests: once installed,
// every editor command is answered by the store on a later frame, as a server reply would
// come, in the order the commands were made.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/level/LevelResult.h"
#include "core/MonoSingleton.h"
#include "maptool/MapToolLevelStore.h"

class WebCommandBase;

namespace vantrel::qm::maptool {

class MapToolLevelStoreService : public MonoSingleton<MapToolLevelStoreService> {
public:
    // Opens the store over folder and routes the editor's commands to it; fails (and routes
    // nothing) when the folder's tables do not open.
    static LevelResult<bool> Install(const std::filesystem::path& folder);
    // Routes nothing any more and drops what is waiting.
    static void Uninstall();

    MapToolLevelStore* Store() const { return store_.get(); }
    size_t PendingCount() const { return pending_.size(); }

    // The sub-URL of an editor command's address: "load_game" of ".../load_game?is_mobile=m".
    static std::string SubUrlOf(const std::string& url);

protected:
    void Update() override;

private:
    struct Pending {
        std::shared_ptr<WebCommandBase> cmd;
        int frame = 0;  // made in this frame; answered in a later one
    };
    void Take(std::shared_ptr<WebCommandBase> cmd);

    std::unique_ptr<MapToolLevelStore> store_;
    std::vector<Pending> pending_;
};

}  // namespace vantrel::qm::maptool
