/*
 * Answers the map editor's web commands from a local level store. Install opens the store and
 * points NetworkManager's mapToolOutlet at Take, which only queues a command with the frame it was
 * made in. Update then parses the queued requests of earlier frames, hands them to the store and
 * completes their commands with the reply, or with null when there is none.
 */
#include "maptool/MapToolLevelStoreService.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/NetworkManager.h"
#include "core/WebCommandBase.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"

VEX_REGISTER_COMPONENT_AS(vantrel::qm::maptool::MapToolLevelStoreService, "MapToolLevelStoreService");

namespace vantrel::qm::maptool {

LevelResult<bool> MapToolLevelStoreService::Install(const std::filesystem::path& folder) {
    auto opened = MapToolLevelStore::Open(folder);
    if (!opened) {
        engine::Log::Error("Level store: " + folder.string() + " not opened: " + opened.error());
        return LevelResult<bool>::Fail(opened.error());
    }
    MapToolLevelStoreService* service = Instance();
    // Reached only once Open has succeeded, so a failed install leaves an earlier store, its queue
    // and its route as they were.
    service->store_ = opened.take();
    service->pending_.clear();
    NetworkManager::Instance()->mapToolOutlet = [](std::shared_ptr<WebCommandBase> cmd) {
        Instance()->Take(std::move(cmd));
    };
    engine::Log::Info("Level store: " + folder.string());
    return LevelResult<bool>::Ok(true);
}

void MapToolLevelStoreService::Uninstall() {
    NetworkManager::Instance()->mapToolOutlet = nullptr;
    if (MapToolLevelStoreService* service = instance.Get()) {
        service->store_.reset();
        service->pending_.clear();
    }
}

// The query is cut before the last slash is looked for, so a slash inside the query cannot be
// taken for the path's. An address with no slash comes back whole.
std::string MapToolLevelStoreService::SubUrlOf(const std::string& url) {
    std::string path = url.substr(0, url.find('?'));
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void MapToolLevelStoreService::Take(std::shared_ptr<WebCommandBase> cmd) {
    pending_.push_back(Pending{std::move(cmd), engine::Time::frameCount()});
}

void MapToolLevelStoreService::Update() {
    const int now = engine::Time::frameCount();
    // Taken out first: a handler's next request waits for a later frame.
    std::vector<Pending> due;
    // Take appends in frame order, so one split point is enough: with frames 7, 7, 8 queued and
    // now = 8, the first two are due and the third waits.
    auto firstLater = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.frame >= now; });
    due.assign(std::make_move_iterator(pending_.begin()), std::make_move_iterator(firstLater));
    pending_.erase(pending_.begin(), firstLater);
    for (Pending& p : due) {
        const std::string subUrl = SubUrlOf(p.cmd->URL);
        // With exceptions off, unreadable text gives a discarded value, which is tested below,
        // instead of a throw.
        nlohmann::ordered_json request = nlohmann::ordered_json::parse(p.cmd->RequestString, nullptr, false);
        if (!store_ || request.is_discarded()) {
            engine::Log::Error("Level store: request \"" + subUrl + "\" not answered");
            p.cmd->CompleteWithReply(nullptr);
            continue;
        }
        auto reply = store_->Handle(subUrl, request);
        p.cmd->CompleteWithReply(reply ? &reply.value() : nullptr);
    }
}

}  // namespace vantrel::qm::maptool
