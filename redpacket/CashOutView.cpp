/*
 * Checks an address typed twice and hands it to the reward client. Each finished edit trims both
 * texts, tests them against one shared compiled pattern, marks the fields and works out again
 * whether OK is gray. UpdateOk also runs on enabling and on the client's WithdrawalRefresh event,
 * so the button follows a pending withdrawal without an edit. ClickSubmit repeats the checks
 * itself and does not rely on the button's look.
 */
#include "redpacket/CashOutView.h"

// Must stand before the include: pcre2.h maps its generic names to the 8-bit functions by it,
// which fits the UTF-8 bytes of a std::string.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "core/LocalizeUtil.h"
#include "core/RedPacketData.h"
#include "core/SFXIndex.h"
#include "core/SoundSFX.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

VEX_REGISTER_COMPONENT(CashOutView);

namespace {

// The pattern compiled once, in UTF mode with Unicode properties (\w, \s beyond ASCII).
const pcre2_code* MailPattern() {
    // The static's initializer runs once, so a failed compile is remembered too: it is logged
    // once, and IsMail then returns false for every text.
    static pcre2_code* const code = [] {
        int error = 0;
        PCRE2_SIZE offset = 0;
        pcre2_code* c = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(CashOutView::MAIL_RE), PCRE2_ZERO_TERMINATED,
                                      PCRE2_UTF | PCRE2_UCP, &error, &offset, nullptr);
        if (!c) engine::Log::Error("CashOutView: the e-mail pattern does not compile (" + std::to_string(error) + ")");
        return c;
    }();
    return code;
}

// White space trimmed at both ends, as the pattern's \s takes it in ASCII.
std::string Trim(const std::string& s) {
    const char* blanks = " \t\r\n\v\f";
    const size_t first = s.find_first_not_of(blanks);
    // Text made of blanks alone ends here; substr with npos as its start would throw.
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

}  // namespace

bool CashOutView::IsMail(const std::string& s) {
    const pcre2_code* code = MailPattern();
    if (!code) return false;
    pcre2_match_data* match = pcre2_match_data_create_from_pattern(code, nullptr);
    if (!match) return false;
    // A subject that is no UTF-8 is refused by the match (a negative result): not an address.
    const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(s.data()), s.size(), 0, 0, match, nullptr);
    pcre2_match_data_free(match);
    return rc >= 0;
}

void CashOutView::InitView(ENUM_VIEWS id, const ViewParams& params) {
    UIBaseView::InitView(id, params);
    if (engine::Text* t = labTitle.Get()) t->SetText(LocalizeUtil::GetDescByID(static_cast<int>(id)));
    way = ParamInt(params, "way").value_or(0);
    index = ParamInt(params, "index").value_or(0);
    auto set = [](const engine::Ref<engine::Text>& t, const char* key) {
        if (engine::Text* label = t.Get()) label->SetText(LocalizeUtil::GetText(key));
    };
    set(TextLine1, "redtip59");
    set(TextLine2, "redtip60");
    set(TextResult, "redtip61");
    set(TextTip, "redtip58");
    set(TextOK, "description_3");
    Util::SetButtonGray(btnOk.Get(), true);
}

std::string CashOutView::Mail1() const { return Trim(inputField1 ? inputField1->text() : std::string()); }
std::string CashOutView::Mail2() const { return Trim(inputField2 ? inputField2->text() : std::string()); }

void CashOutView::OneEndEdit1() {
    const std::string m1 = Mail1(), m2 = Mail2();
    // The sprite is set before SetNativeSize so that the size comes from the new mark. An empty
    // field fails the pattern and gets the invalid mark.
    auto mark = [this](const engine::Ref<engine::Image>& lab, bool valid) {
        engine::Image* img = lab.Get();
        if (!img) return;
        const size_t entry = valid ? 0 : 1;
        if (entry < sprList.size()) img->sprite = sprList[entry];
        img->SetNativeSize();
        img->gameObject()->SetActive(true);
    };
    mark(inputLab1, IsMail(m1));
    mark(inputLab2, IsMail(m2));
    if (engine::Text* hint = TextResult.Get())
        hint->gameObject()->SetActive(!m1.empty() && !m2.empty() && m1 != m2);
    UpdateOk();
}

void CashOutView::UpdateOk() {
    const std::string m1 = Mail1(), m2 = Mail2();
    const bool ready = !m1.empty() && IsMail(m1) && IsMail(m2) && m1 == m2;
    RedPacketData* data = RedPacketData::Instance.Get();
    Util::SetButtonGray(btnOk.Get(), !ready || (data && data->WithdrawalPending()));
}

void CashOutView::ClickSubmit() {
    SoundSFX::Play(SFXIndex::ButtonClick);
    RedPacketData* data = RedPacketData::Instance.Get();
    if (!data || data->WithdrawalPending()) return;
    const std::string m1 = Mail1();
    if (!IsMail(m1) || m1 != Mail2()) return;
    data->GetRedPacket("", index, m1, way);
}

// The callback captures this, so OnDisable has to remove it by the stored handle; otherwise the
// event could call a view that is gone.
void CashOutView::OnEnable() {
    if (RedPacketData* data = RedPacketData::Instance.Get())
        pendingHandle_ = data->WithdrawalRefresh.Add([this] { UpdateOk(); });
    // Uncovered after a reply's message: the state may have moved meanwhile.
    UpdateOk();
}

void CashOutView::OnDisable() {
    if (RedPacketData* data = RedPacketData::Instance.Get()) data->WithdrawalRefresh.Remove(pendingHandle_);
    pendingHandle_ = {};
}
