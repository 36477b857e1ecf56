#pragma once
// The red-packet view layer on the first-load UI: the layer built from its shipped template
// and published, over a data folder that is the shipped one plus a few test templates:
//   Prefabs/UIRedRule (RedRuleView 8) and Prefabs/UITaskView (TASK_VIEW 5): probe views
//   that record their hooks; Prefabs/WheelLuckyView (12): a probe for the bottom container;
//   Prefabs/UIRedExchange (Exchange 10): a template that does not parse; Prefabs/UIRedGuide
//   (RedGuide 11): a template without a view. APPRENTICE 7 has no template at all.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/TypeRegistry.h"
#include "monetization/FunctionLimitData.h"
#include "tests/ui/UiFixture.h"
#include "ui/ViewContoller.h"

// Records its hooks, each with what it saw of its parameters.
class ProbeView : public UIBaseView {
public:
    enum class CloseIn { Never, Shown, InitView };
    static inline std::vector<std::string> log;
    static inline CloseIn closeIn = CloseIn::Never;
    std::string seen = "none";

    using UIBaseView::InitView;
    void InitView(ENUM_VIEWS id, const ViewParams& params) override {
        seen = ParamText(params, "name");
        log.push_back("InitView(map) " + seen);
        UIBaseView::InitView(id, params);
        if (closeIn == CloseIn::InitView) CloseView();
    }
    void InitView(ENUM_VIEWS id) override {
        log.push_back("InitView");
        UIBaseView::InitView(id);
        if (closeIn == CloseIn::InitView) CloseView();
    }
    void RefreshView() override { log.push_back("RefreshView " + seen); }

    template <class F>
    static void DescribeFields(F& f) {
        UIBaseView::DescribeFields(f);
    }

protected:
    void Awake() override { log.push_back("Awake " + seen); }
    void OnEnable() override {
        log.push_back("OnEnable " + seen);
        if (closeIn == CloseIn::Shown && seen == "none") CloseView();  // only a view not yet set up
    }
    void OnDisable() override { log.push_back("OnDisable " + seen); }
    void Start() override { log.push_back("Start " + seen); }
};

class ViewLayerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ProbeView::log.clear();
        ProbeView::closeIn = ProbeView::CloseIn::Never;
        FunctionLimitData::normalCloseRate = 1;
        engine::Random::InitState(7);
        lines.clear();
        lineListener_ = engine::Log::AddListener([this](engine::LogLevel, const std::string& line) { lines.push_back(line); });
        BuildDataFolder();
        engine::GameObject* go = engine::Instantiate(engine::Resources::LoadTemplate("Prefabs/[Canvas]ShopCity"));
        ASSERT_NE(go, nullptr) << Errors();
        layer = go->GetComponent<ViewContoller>();
        ASSERT_NE(layer, nullptr);
        ViewContoller::_instance = layer;
        errors.clear();
    }
    void TearDown() override {
        engine::Log::RemoveListener(lineListener_);
        FunctionLimitData::normalCloseRate = 1;
        ViewContoller::_instance = nullptr;
        engine::Resources::SetDataFolder(shipped_);
        UiTest::TearDown();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    float Depth() const { return layer->_redpackedCamera->depth; }
    std::vector<engine::GameObject*> Stack() const {
        std::vector<engine::GameObject*> out;
        for (const auto& v : layer->views) out.push_back(v.Get());
        return out;
    }
    // The newest child of the centre container.
    engine::GameObject* Newest() const {
        engine::Transform* c = layer->centerContainer.Get();
        return c->childCount() ? c->GetChild(c->childCount() - 1)->gameObject() : nullptr;
    }
    template <class T>
    T* Top() const {
        return layer->views.empty() ? nullptr : layer->views.back()->GetComponent<T>();
    }

    ViewContoller* layer = nullptr;
    // Every log line since the layer was built.
    std::vector<std::string> lines;

private:
    static void Write(const std::filesystem::path& p, const std::string& text) {
        std::ofstream out(p);
        out << text;
    }
    void BuildDataFolder() {
        namespace fs = std::filesystem;
        shipped_ = engine::Resources::DataFolder();
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : test)
            if (c == '/') c = '_';  // parameterised names
        folder_ = fs::temp_directory_path() / ("vex-views-" + std::to_string(::getpid()) + "-" + test);
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "Prefabs");
        for (const auto& entry : fs::directory_iterator(shipped_)) {
            if (entry.path().filename() == "Prefabs") continue;
            fs::create_symlink(entry.path(), folder_ / entry.path().filename());
        }
        for (const auto& entry : fs::directory_iterator(fs::path(shipped_) / "Prefabs"))
            fs::create_symlink(entry.path(), folder_ / "Prefabs" / entry.path().filename());
        const std::string probe = R"({"rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                      "components": [{"type": "ProbeView"}]})";
        Write(folder_ / "Prefabs" / "UIRedRule.json", probe);
        Write(folder_ / "Prefabs" / "UITaskView.json", probe);
        Write(folder_ / "Prefabs" / "WheelLuckyView.json", probe);
        Write(folder_ / "Prefabs" / "UIRedExchange.json", "{\"name\": ");
        Write(folder_ / "Prefabs" / "UIRedGuide.json", R"({"components": [{"type": "Image"}]})");
        engine::Resources::SetDataFolder(folder_.string());
    }

    int lineListener_ = 0;
    std::string shipped_;
    std::filesystem::path folder_;
};
