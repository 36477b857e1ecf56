/*
 * Reads build details from text resources and keeps them in static strings. An empty string stands
 * for "not read yet", so each getter returns its string when filled and otherwise goes through
 * ReadResource, with After cutting out a marked value and Without removing line-break characters.
 */
#include "core/BuildNumber.h"

#include <algorithm>
#include <optional>

#include "engine/Resources.h"
#include "engine/platform/DateTime.h"

namespace {

// A missing resource is normal here (builds without the files), so it is not logged.
std::string ReadResource(const char* name) {
    if (!engine::Resources::Exists(name)) return "";
    return engine::Resources::LoadText(name).value_or("");
}

std::string Without(std::string text, const char* chars) {
    text.erase(std::remove_if(text.begin(), text.end(),
                              [chars](char c) { return std::string_view(chars).find(c) != std::string_view::npos; }),
               text.end());
    return text;
}

// The text after `marker` up to `end` (the end of the text when it doesn't follow).
std::optional<std::string> After(const std::string& text, const std::string& marker, const std::string& end) {
    const size_t at = text.find(marker);
    if (at == std::string::npos) return std::nullopt;
    const size_t from = at + marker.size();
    const size_t to = text.find(end, from);
    return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

}  // namespace

std::string BuildNumber::GetSVNRevision() {
    if (!svnVersion.empty()) return svnVersion;
    const std::string text = ReadResource("revision");
    // The text is cut at "\n", so a file with "\r\n" line ends leaves a "\r" behind: "1234\r"
    // becomes "1234".
    if (auto rev = After(text, "Last Changed Rev: ", "\n")) svnVersion = Without(*rev, "\r");
    return svnVersion;
}

std::string BuildNumber::GetSVNRevisionDate() {
    if (!svnBuildDate.empty()) return svnBuildDate;
    const std::string text = ReadResource("revision");
    // Leaves before the fallback to the current time, so a missing resource does not get a date
    // stored for it.
    if (text.empty()) return svnBuildDate;
    // Stopping at " +" drops the time zone offset, so the time stays as written and is not
    // converted. When the marker is missing or the text does not parse, the time of this first
    // call is stored and later calls repeat it.
    auto date = After(text, "Last Changed Date: ", " +");
    auto parsed = date ? engine::DateTime::Parse(*date) : std::nullopt;
    svnBuildDate = parsed.value_or(engine::DateTime::Now()).ToString();
    return svnBuildDate;
}

std::string BuildNumber::GetJenkinsBuildVersion() {
    if (jenkinsBuildVersion.empty()) jenkinsBuildVersion = Without(ReadResource("buildversion"), "\r\n");
    return jenkinsBuildVersion;
}

std::string BuildNumber::GetGitLashHash() {
    if (gitLastHash.empty()) gitLastHash = Without(ReadResource("gitlasthash"), "\r\n");
    return gitLastHash;
}
