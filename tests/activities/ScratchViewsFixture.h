#pragma once
// The scratch-card screens around the card, opened from their shipped templates in the
// shipped view layer against the local reward server in-process: pressed through the event
// system, the store and the rankings filled by the replies or set by a test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/ScratchCardData.h"
#include "core/AsyncImageDownload.h"
#include "core/LocalizeUtil.h"
#include "core/ServerDataTable.h"
#include "engine/Instantiate.h"
#include "engine/Resources.h"
#include "engine/platform/Device.h"
#include "engine/ui/Text.h"
#include "gallery/PopupGallery.h"
#include "monetization/WechatManager.h"
#include "redpacket/ProfitDataMgr.h"
#include "tests/core/RewardSessionFixture.h"
#include "tests/support/ScreenRect.h"
#include "tests/support/ViewLayerTest.h"
#include "screens/views/UIMessageTip.h"
#include "ui/ViewContoller.h"

// Over the plain session fixture, or over the scratch server's (ScratchServerFixture.h).
template <class Base>
class ScratchViewsOn : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        WechatManager::ResetState();
        engine::Device::SetScreenSize(720, 1280);
        ASSERT_TRUE(ServerDataTable::Instance()->LoadLangTableFromLocalFile());
        ASSERT_TRUE(popupgallery::EnsureUiLayer());
        engine::Object::DestroyImmediate(ViewContoller::_instance->gameObject());
        engine::GameObject* go = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/[Canvas]ShopCity"));
        ASSERT_NE(go, nullptr);
        ViewContoller::_instance = go->GetComponent<ViewContoller>();
        ForgetStores();
    }
    void TearDown() override {
        ForgetStores();
        RedPacketData::SetChineseRedPacket(false);
        WechatManager::ResetState();
        engine::Device::SetScreenSize(640, 1136);
        Base::TearDown();
    }
    static void ForgetStores() {
        ProfitDataMgr& p = ProfitDataMgr::getInstance();
        p.myRankingDic.clear();
        p.myScoreDic.clear();
        p.rankListDic.clear();
        p.rankList.clear();
        for (int kind : {RANKINGTYPE_SCRATCH_TODAY, RANKINGTYPE_SCRATCH_YESTODAY})
            ScratchCardData::SetScratchRankItem(kind, {});
        ScratchCardData::hourseList.clear();
    }

    static ViewContoller* Layer() { return ViewContoller::_instance.Get(); }
    template <class T>
    static T* Open(ENUM_VIEWS id) {
        return testsupport::OpenView<T>(id);
    }
    template <class T>
    T* Show(ENUM_VIEWS id) {
        return testsupport::ShowView<T>(id);
    }
    static void Frame() { testsupport::ViewFrame(); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    static void Click(engine::GameObject* go) { testsupport::TapCentre(go, Frame); }
    static void Click(engine::Component* c) { Click(c->gameObject()); }
    static engine::GameObject* Child(engine::Component* c, const char* path) {
        engine::Transform* t = c->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    static std::string TextOf(const engine::Ref<engine::Text>& t) { return t.Get() ? t->text : "(none)"; }
    // The message view's content, "" when none is open.
    static std::string Message() {
        auto* tip = dynamic_cast<UIMessageTip*>(ViewContoller::FindView(ENUM_VIEWS::MessageTip));
        if (!tip) return "";
        return tip->textMessage.Get() ? tip->textMessage->text : "(no content text)";
    }
    static std::string Text(const char* key) { return LocalizeUtil::GetText(key); }
    std::string Errors() const {
        std::string all;
        for (const auto& e : this->errors) all += e + "\n";
        return all;
    }
    // A ranking of that kind as its reply leaves it in the stores.
    static void Ranking(int kind, const std::vector<RankItem>& rows, std::optional<int> mine, std::optional<int> score) {
        ProfitDataMgr& p = ProfitDataMgr::getInstance();
        p.rankListDic[kind] = rows;
        if (mine) p.myRankingDic[kind] = *mine;
        if (score) p.myScoreDic[kind] = *score;
        ScratchCardData::SetScratchRankItem(kind, rows);
    }
    static RankItem Row(int rank, const std::string& name, int score, const std::string& head = "") {
        RankItem r;
        r.ranking = rank;
        r.nickname = name;
        r.score = score;
        r.headImgUrl = head;
        return r;
    }
    // A picture in the memory cache under that address: nothing is downloaded for it.
    static std::shared_ptr<const engine::Sprite> CachedPicture(const std::string& url) {
        auto sprite = engine::Resources::LoadSprite("Art/RedPacket/Wechat/avatar_sample");
        AsyncImageDownload::Instance()->m_dicHeadSpr[AsyncImageDownload::UrlKey(url)] = sprite;
        return sprite;
    }
};

using ScratchViewsTest = ScratchViewsOn<RewardSessionTest>;
