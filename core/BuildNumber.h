#pragma once
// Build information shipped as text resources: "revision" (the revision and its date),
// "buildversion" and "gitlasthash". Each value is read once and then served from its cache;
// a missing or empty resource leaves it empty, and the next call reads again.
#include <string>

class BuildNumber {
public:
    static inline std::string svnVersion;
    static inline std::string svnBuildDate;
    static inline std::string jenkinsBuildVersion;
    static inline std::string gitLastHash;

    // The text after "Last Changed Rev: " to the end of its line.
    static std::string GetSVNRevision();
    // The date-time after "Last Changed Date: " (up to " +") as "yyyy-MM-dd HH:mm:ss"; now
    // when it does not read.
    static std::string GetSVNRevisionDate();
    static std::string GetJenkinsBuildVersion();
    static std::string GetGitLashHash();
};
