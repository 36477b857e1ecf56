/*
 * Reads XML configuration lists and turns their text values into numbers. GetXmlData goes through
 * LoadDataXml, which parses a root's document on first use and keeps it in a static map, then
 * flattens it into entries. The typed getters take one such entry and share a strict parser, so an
 * absent key or malformed text gives the caller's default.
 */
#include "core/NGlobalKeyValue.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <type_traits>

#include "engine/Resources.h"

std::map<std::string, std::shared_ptr<engine::XmlDocument>> NGlobalKeyValue::LoadFormXmlDic;
std::shared_ptr<engine::XmlDocument> NGlobalKeyValue::curXmlDoc;

void NGlobalKeyValue::LoadDataXml(const std::string& root) {
    auto kept = LoadFormXmlDic.find(root);
    if (kept != LoadFormXmlDic.end()) {
        curXmlDoc = kept->second;
        return;
    }
    // A failed load or parse returns before the map is touched, so a later call tries again and
    // curXmlDoc still points to the previous document.
    auto text = engine::Resources::LoadText("Config/" + root);
    if (!text) return;
    auto doc = std::make_shared<engine::XmlDocument>();
    if (!doc->LoadText(*text, "Config/" + root)) return;
    LoadFormXmlDic[root] = doc;
    curXmlDoc = doc;
}

std::vector<NGlobalKeyValue::Entry> NGlobalKeyValue::GetXmlData(const std::string& root) {
    std::vector<Entry> list;
    LoadDataXml(root);
    // Looked up by name rather than through curXmlDoc, which may hold another root's document
    // after a failed load.
    auto kept = LoadFormXmlDic.find(root);
    if (kept == LoadFormXmlDic.end()) return list;
    return engine::XmlToMapList(*kept->second, root);
}

namespace {

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

template <class T>
bool ParseNumber(const NGlobalKeyValue::Entry& data, const std::string& key, T& out) {
    auto it = data.find(key);
    if (it == data.end()) return false;
    std::string_view s = Trimmed(it->second);
    // std::from_chars rejects a leading plus, so one is dropped: "+5" reads as 5.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole trimmed text must be a number in range: " 12 " gives 12, while "12px", or "3.5"
    // read as an int, fails.
    if (res.ec != std::errc() || res.ptr != s.data() + s.size() || s.empty()) return false;
    // std::from_chars also reads "inf" and "nan" for floating types; these count as failures.
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(out);
    return true;
}

}  // namespace

int NGlobalKeyValue::GetIntDataByKey(const Entry& data, const std::string& key, int defaultValue) {
    int v = 0;
    return ParseNumber(data, key, v) ? v : defaultValue;
}

float NGlobalKeyValue::GetFloatDataByKey(const Entry& data, const std::string& key, int defaultValue) {
    float v = 0;
    return ParseNumber(data, key, v) ? v : static_cast<float>(defaultValue);
}

double NGlobalKeyValue::GetDoubleDataByKey(const Entry& data, const std::string& key, int defaultValue) {
    double v = 0;
    return ParseNumber(data, key, v) ? v : static_cast<double>(defaultValue);
}
