/*
 * Passes texts and passwords on to the engine's RC4 functions, translating the coding choice on
 * the way. The object holds no data, so one shared instance serves all callers.
 */
#include "core/CryptoBase.h"

#include "engine/platform/Rc4.h"

namespace {

// Any mode other than HexEncoder is treated as Base64.
engine::Rc4::Coding CodingOf(CryptoBase::EncoderMode em) {
    return em == CryptoBase::EncoderMode::HexEncoder ? engine::Rc4::Coding::Hex : engine::Rc4::Coding::Base64;
}

}  // namespace

CryptoBase& CryptoBase::Instance() {
    static CryptoBase instance;
    return instance;
}

std::optional<std::string> CryptoBase::Encrypt(std::optional<std::string_view> data,
                                               std::optional<std::string_view> pass, EncoderMode em) const {
    return engine::Rc4::EncryptText(data, pass, CodingOf(em));
}

std::optional<std::string> CryptoBase::Decrypt(std::optional<std::string_view> data,
                                               std::optional<std::string_view> pass, EncoderMode em) const {
    return engine::Rc4::DecryptText(data, pass, CodingOf(em));
}
