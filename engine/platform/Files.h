#pragma once
// File helpers for the persistent folder and other writable places. Every failure logs one
// error line and answers false / nullopt / empty; nothing throws.
//
// Writes are atomic: the bytes go to a temporary file in the same folder, which is flushed
// to disk and then renamed over the target, so a reader (or a crash) sees either the old
// content or the new, never a part.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Files {
public:
    static bool Exists(const std::string& path);  // a file or a folder
    static bool FileExists(const std::string& path);
    static bool FolderExists(const std::string& path);

    static std::optional<std::string> ReadText(const std::string& path);
    static std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path);

    // ownerOnly: the file is made readable and writable by its owner only (0600).
    static bool WriteText(const std::string& path, std::string_view text, bool ownerOnly = false);
    static bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes,
                           bool ownerOnly = false);

    // Makes a new file only when none exists, atomically (a temporary file linked in place), so
    // that of two writers racing exactly one wins. True when this call made the file, false
    // when it existed already, nullopt (and a log line) on failure.
    static std::optional<bool> CreateExclusive(const std::string& path, std::string_view bytes,
                                               bool ownerOnly = false);

    // Keeps a damaged file for recovery by hand: renames it to "<path>.damaged-<n>", n the
    // first number not taken. The new path, or nullopt (and a log line) when it cannot move.
    static std::optional<std::string> SetAside(const std::string& path);

    // True when the file is gone afterwards (a missing file is no error).
    static bool Delete(const std::string& path);
    // Creates the folder and its parents; true when it exists afterwards.
    static bool MakeFolder(const std::string& path);
    // Names of the entries of a folder, sorted; empty (and a log line) for a missing folder.
    static std::vector<std::string> List(const std::string& folder);

    // Text of a shipped text resource by path ("table/SpecCoin"): "" and a log line when it
    // is missing.
    static std::string ReadResourceText(std::string_view path);
};

}  // namespace engine
