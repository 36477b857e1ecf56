#pragma once
// Commands of the game server: a request record wrapped with its address, completion
// handler, time limit and serial number. A command is made by one of the makers of
// WebCommand<T>, handed to the network manager, packed and dropped.
//
// Serial numbers are taken under a lock, so they stay unique when commands are made on
// several threads: the first command made gets 1; a command that never passed MakeKey keeps -1.
//
// Completion (the contract a transport would honour; nothing calls Complete in this build
// except a failed Pack):
// 1. no handler: nothing;
// 2. a handler tied to an engine object that has been destroyed: nothing;
// 3. a reply that reports an error (IPacketBaseError) with crypt_fail 0 or less is dropped;
// 4. otherwise the handler gets the reply (null when there is none).
// A record that can't be packed leaves RequestString empty, logs one line and reaches the
// handler as a null reply, so the caller knows that its request went nowhere.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/NetworkManager.h"
#include "core/ReqPacket.h"
#include "core/WebCommandBase.h"
#include "core/ResPacketLanguage.h"
#include "core/ResPacketLoadGameData.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Ref.h"

template <class T>
class WebCommand : public WebCommandBase {
public:
    // The completion callback. One made with an owner runs only while the owner lives.
    class NetReqCompleteHandler {
    public:
        using Fn = std::function<void(std::shared_ptr<T>)>;

        NetReqCompleteHandler() = default;
        NetReqCompleteHandler(std::nullptr_t) {}
        template <class F, class = std::enable_if_t<std::is_constructible_v<Fn, F> &&
                                                    !std::is_same_v<std::decay_t<F>, NetReqCompleteHandler> &&
                                                    !std::is_same_v<std::decay_t<F>, std::nullptr_t>>>
        NetReqCompleteHandler(F fn) : fn_(std::move(fn)) {}
        NetReqCompleteHandler(engine::Object* owner, Fn fn) : fn_(std::move(fn)), owner_(owner), owned_(true) {}

        explicit operator bool() const { return static_cast<bool>(fn_); }
        // False once the owner of an owned handler has been destroyed.
        bool TargetAlive() const { return !owned_ || owner_.Get() != nullptr; }
        void operator()(std::shared_ptr<T> res) const { fn_(std::move(res)); }

    private:
        Fn fn_;
        engine::Ref<engine::Object> owner_;
        bool owned_ = false;
    };

    NetReqCompleteHandler OnComplete;
    std::shared_ptr<ReqPacketBase> req;
    std::shared_ptr<T> res;
    std::string SubUrl;

    void Pack() override {
        reqBase = req;
        std::string error;
        if (PackRecord(req.get(), RequestString, &error)) return;
        engine::Log::Error("Game server request \"" + SubUrl + "\" not packed: " + error);
        res.reset();
        Complete();
    }

    void UnPack(bool /*compressed*/) override {}

    void Complete() override {
        if (!OnComplete) return;
        if (!OnComplete.TargetAlive()) return;
        if constexpr (std::is_base_of_v<IPacketBaseError, T>) {
            if (res && res->IsError() && res->crypt_fail <= 0) return;
        }
        OnComplete(res);
    }

    void CompleteWithReply(const engine::Json* reply) override {
        res.reset();
        if constexpr (requires(T& t) { ReadEditorReply(*reply, t, nullptr); }) {
            if (reply) {
                auto read = std::make_shared<T>();
                std::string error;
                if (ReadEditorReply(*reply, *read, &error))
                    res = std::move(read);
                else
                    engine::Log::Error("Level editor reply to \"" + SubUrl + "\" not read: " + error);
            }
        }
        Complete();
    }

    // ---- makers ----
    static std::shared_ptr<WebCommand> MakeForm(std::string subUrl, std::shared_ptr<ReqPacketBase> request,
                                                NetReqCompleteHandler callback, bool testMapTool = false,
                                                bool tryRetry = false, bool ignoreNetworkOrder = false) {
        auto cmd = Create(subUrl, std::move(request), std::move(callback), tryRetry, false);
        cmd->IgnoreNetworkOrder = ignoreNetworkOrder;
        cmd->IsRetComressed = cmd->req && cmd->req->zip == 1;
        NetworkManager* net = NetworkManager::Instance();
        cmd->IsMapToolCommand = testMapTool;
        cmd->Seal((testMapTool ? net->MapToolURL : net->URL) + subUrl);
        return cmd;
    }

    static std::shared_ptr<WebCommand> MakeFormForMapTool(std::string subUrl, std::shared_ptr<ReqPacketBase> request,
                                                          NetReqCompleteHandler callback, bool tryRetry = false) {
        auto cmd = Create(subUrl, std::move(request), std::move(callback), tryRetry, false);
        cmd->IsRetComressed = false;
        cmd->IsMapToolCommand = true;
        cmd->Seal(NetworkManager::Instance()->MapToolURL + subUrl + "?is_mobile=m");
        return cmd;
    }

    static std::shared_ptr<WebCommand> MakeCommand(std::string subUrl, std::shared_ptr<ReqPacketBase> request,
                                                   NetReqCompleteHandler callback, bool tryRetry = false) {
        auto cmd = Create(subUrl, std::move(request), std::move(callback), tryRetry, true);
        cmd->Seal(NetworkManager::Instance()->URL + subUrl);
        return cmd;
    }

private:
    static std::shared_ptr<WebCommand> Create(const std::string& subUrl, std::shared_ptr<ReqPacketBase> request,
                                              NetReqCompleteHandler callback, bool tryRetry, bool bodyJson) {
        auto cmd = std::make_shared<WebCommand>();
        cmd->SubUrl = subUrl;
        cmd->OnComplete = std::move(callback);
        cmd->req = std::move(request);
        cmd->IsRetry = tryRetry;
        cmd->requestBodyJson = bodyJson;
        return cmd;
    }
    // Packs the request for its address and enciphers it with the packet key.
    void Seal(const std::string& url) {
        MakeParam(url);
        AES128(NetworkManager::Instance()->GetPacketKey());
    }
};
