// The file that holds the calculator's memory between runs: read whole, set
// aside when it cannot be trusted, and written atomically (a new file beside
// it, flushed to the disk, then renamed over it), so that it is always either
// the old memory or the new one, whenever the program stops.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A larger file is no memory that Kalvo wrote: it is not read.
constexpr std::size_t kLargestStateFile = std::size_t{4} << 20;

// $XDG_STATE_HOME/kalvo/state, or $HOME/.local/state/kalvo/state; "" when
// neither variable is set (or, on Windows, %LOCALAPPDATA%\kalvo\state).
std::string DefaultStateFile();

enum class FileRead {
    Read,    // `text` holds the file
    Missing, // no file: nothing to read
    Failed,  // `why` says why: a folder, unreadable, too large
};

struct StateFileRead {
    FileRead outcome;
    std::string text;
    std::string why;
};

StateFileRead ReadStateFile(const std::string& path);

// Renames the file at `path` to PATH.bad, replacing an older one; false, with
// `why`, when it cannot.
bool SetAsideStateFile(const std::string& path, std::string& why);

enum class StateFolder {
    Existing, // the file's folder must be there already
    Make,     // made first, with the folders above it, when missing
};

// Writes `text` to the file at `path` atomically; false, with `why`, when it
// cannot.
bool WriteStateFile(const std::string& path, std::string_view text, StateFolder folder,
                    std::string& why);
