#pragma once
// XML configuration lists under "Config/": each list element's children become one map of
// child name to text.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Xml.h"

class NGlobalKeyValue {
public:
    using Entry = std::map<std::string, std::string>;

    // Root name to its parsed document.
    static std::map<std::string, std::shared_ptr<engine::XmlDocument>> LoadFormXmlDic;
    static std::shared_ptr<engine::XmlDocument> curXmlDoc;

    // Loads "Config/" + root once; nothing changes when it is missing or does not parse.
    static void LoadDataXml(const std::string& root);
    // One map per child of the element named root, in document order; empty when missing.
    static std::vector<Entry> GetXmlData(const std::string& root);

    static int GetIntDataByKey(const Entry& data, const std::string& key, int defaultValue);
    static float GetFloatDataByKey(const Entry& data, const std::string& key, int defaultValue);
    static double GetDoubleDataByKey(const Entry& data, const std::string& key, int defaultValue);
};
