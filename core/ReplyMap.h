#pragma once
// A reward-server reply: one JSON object whose values are read by their text form, as the
// server's replies are meant to be read (booleans as "True"/"False", numbers through their
// text).
//
// A value that a handler reads without testing for it is required. Reading one that is
// missing or unreadable ends the handler at that point: the accessor throws a signal that
// only ReplyMap::Handle catches, which logs one line naming the handler and the key. So a
// handler is written as the straight path it takes on a good reply:
//
//     ReplyMap::Handle("login reply", text, [&](const ReplyMap& reply) {
//         if (reply.Text("result") != "success") return;
//         sid = reply.Text("sid");             // missing: handler ends here, one log line
//         if (reply.Has("ticket")) ticket = reply.Int("ticket");
//     });
//
// Conversions: Int/Long parse the text form as a whole integer (surrounding blanks allowed);
// Bool parses "True"/"False" in any case; Float/Double parse a decimal number. JsonBool and
// JsonText demand a JSON boolean or string (values the protocol sends typed). A null value
// counts as missing. Log lines never contain reply values, so secrets stay out of the log.
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Json.h"

class ReplyMap {
public:
    // The reply as a map, or nullopt when the text is not a JSON object.
    static std::optional<ReplyMap> Parse(std::string_view text);
    // A map around an object of a reply (a list entry); a non-object gives an empty map.
    explicit ReplyMap(engine::Json object);

    bool Has(std::string_view key) const;

    std::string Text(std::string_view key) const;
    int Int(std::string_view key) const;
    int64_t Long(std::string_view key) const;
    bool Bool(std::string_view key) const;
    float Float(std::string_view key) const;
    double Double(std::string_view key) const;
    bool JsonBool(std::string_view key) const;
    std::string JsonText(std::string_view key) const;
    // A JSON list, or an object of the reply.
    const engine::Json& List(std::string_view key) const;
    ReplyMap Object(std::string_view key) const;

    const engine::Json& Raw() const { return json_; }

    // The text form of a reply value: texts as they are, booleans "True"/"False", numbers
    // in their shortest invariant form; nullopt for null, lists and objects.
    static std::optional<std::string> TextForm(const engine::Json& value);

    // Runs a reply handler on a map; a required value it lacks ends it with one log line.
    static void Handle(std::string_view handler, const ReplyMap& reply,
                       const std::function<void(const ReplyMap&)>& body);
    // Runs a handler section that reads required values (no map of its own).
    static void Guard(std::string_view handler, const std::function<void()>& body);

private:
    // The signal of a required value that is missing or unreadable.
    struct MissingValue : std::exception {
        std::string key;
        std::string why;
        MissingValue(std::string k, std::string w) : key(std::move(k)), why(std::move(w)) {}
        const char* what() const noexcept override { return "required reply value missing"; }
    };

    const engine::Json& Required(std::string_view key) const;
    std::string RequiredText(std::string_view key) const;
    [[noreturn]] static void Fail(std::string_view key, std::string why);

    engine::Json json_;
};
