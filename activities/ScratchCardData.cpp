#include "activities/ScratchCardData.h"

engine::Json ScratchCardData::FilterStratch(const engine::Json& list) {
    hourseList.clear();
    engine::Json others = engine::Json::array();
    if (!list.is_array()) return others;
    for (const engine::Json& notice : list) {
        auto title = notice.is_object() ? notice.find("title") : notice.end();
        if (notice.is_object() && title != notice.end() && title->is_string() &&
            title->get<std::string>() == MATCH_HORSE) {
            auto content = notice.find("content");
            hourseList.push_back(content != notice.end() && content->is_string() ? content->get<std::string>() : "");
        } else {
            others.push_back(notice);
        }
    }
    return others;
}
