#include "monetization/AppEventEnum.h"

namespace appevent_detail {

std::string_view NthName(std::string_view list, int index) {
    if (index < 0) return {};
    size_t start = 0;
    for (int i = 0; start <= list.size(); ++i) {
        size_t end = list.find(',', start);
        if (end == std::string_view::npos) end = list.size();
        if (i == index) {
            std::string_view name = list.substr(start, end - start);
            while (!name.empty() && (name.front() == ' ' || name.front() == '\n')) name.remove_prefix(1);
            while (!name.empty() && (name.back() == ' ' || name.back() == '\n')) name.remove_suffix(1);
            // NULL is taken by the language; the member is spelt NULL_ and reads NULL.
            if (name == "NULL_") return "NULL";
            return name;
        }
        start = end + 1;
    }
    return {};
}

}  // namespace appevent_detail
