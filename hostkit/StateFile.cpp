#include "StateFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#ifdef _WIN32
#include <direct.h>
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

constexpr std::string_view kBadSuffix = ".bad";

std::string Reason(int error) {
    return std::strerror(error);
}

#ifdef _WIN32
std::wstring Wide(const std::string& path) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
    std::wstring wide(size > 0 ? size - 1 : 0, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), size);
    return wide;
}
#endif

std::FILE* OpenFile(const std::string& path, const char* mode) {
#ifdef _WIN32
    return _wfopen(Wide(path).c_str(), Wide(mode).c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

bool IsFolder(const std::string& path) {
#ifdef _WIN32
    struct _stat64 status;
    return _wstat64(Wide(path).c_str(), &status) == 0 && (status.st_mode & _S_IFDIR) != 0;
#else
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
#endif
}

bool Exists(const std::string& path) {
#ifdef _WIN32
    return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
#else
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
#endif
}

// Renames over an existing file.
bool Rename(const std::string& from, const std::string& to) {
#ifdef _WIN32
    if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return false;
#else
    return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

bool MakeFolder(const std::string& path) {
#ifdef _WIN32
    return _wmkdir(Wide(path).c_str()) == 0 || errno == EEXIST;
#else
    return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
#endif
}

bool IsSeparator(char c) {
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

// Makes the folder that holds `path`, and those above it.
bool MakeFoldersFor(const std::string& path) {
    for (std::size_t at = 1; at < path.size(); ++at)
        if (IsSeparator(path[at]) && !IsSeparator(path[at - 1]) && !MakeFolder(path.substr(0, at)))
            return false;
    return true;
}

bool FlushToDisk(std::FILE* file) {
    if (std::fflush(file) != 0) return false;
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

// The rename itself reaches the disk once the folder is flushed.
void FlushFolderOf(const std::string& path) {
#if !defined(_WIN32) && !defined(__wasi__)
    std::size_t end = path.find_last_of('/');
    const std::string folder = end == std::string::npos ? "."
                               : end == 0               ? "/"
                                                        : path.substr(0, end);
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    fsync(descriptor);
    close(descriptor);
#else
    (void)path;
#endif
}

// A name beside `path` that no other process writing the same memory uses.
std::string NewFileBeside(const std::string& path) {
#if defined(_WIN32)
    return path + "." + std::to_string(_getpid()) + ".new";
#elif defined(__wasi__)
    return path + ".new";
#else
    return path + "." + std::to_string(getpid()) + ".new";
#endif
}

} // namespace

std::string DefaultStateFile() {
#ifdef _WIN32
    const char* local = std::getenv("LOCALAPPDATA");
    return local && *local ? std::string(local) + "\\kalvo\\state" : std::string();
#else
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && *state == '/') return std::string(state) + "/kalvo/state";
    const char* home = std::getenv("HOME");
    return home && *home ? std::string(home) + "/.local/state/kalvo/state" : std::string();
#endif
}

StateFileRead ReadStateFile(const std::string& path) {
    StateFileRead read{FileRead::Failed, {}, {}};
    if (IsFolder(path)) {
        read.why = "it is a folder";
        return read;
    }
    std::FILE* file = OpenFile(path, "rb");
    if (!file) {
        if ((errno == ENOENT || errno == ENOTDIR) && !Exists(path)) {
            read.outcome = FileRead::Missing;
        } else {
            read.why = "cannot read it: " + Reason(errno);
        }
        return read;
    }
    char block[65536];
    std::size_t count;
    while ((count = std::fread(block, 1, sizeof block, file)) > 0) {
        if (read.text.size() + count > kLargestStateFile) {
            std::fclose(file);
            read.text.clear();
            read.why = "it is larger than " + std::to_string(kLargestStateFile) + " bytes";
            return read;
        }
        read.text.append(block, count);
    }
    const bool failed = std::ferror(file) != 0;
    const int error = errno;
    std::fclose(file);
    if (failed) {
        read.text.clear();
        read.why = "cannot read it: " + Reason(error);
        return read;
    }
    read.outcome = FileRead::Read;
    return read;
}

bool SetAsideStateFile(const std::string& path, std::string& why) {
    if (Rename(path, path + std::string(kBadSuffix))) return true;
    why = Reason(errno);
    return false;
}

bool WriteStateFile(const std::string& path, std::string_view text, StateFolder folder,
                    std::string& why) {
    if (folder == StateFolder::Make && !MakeFoldersFor(path)) {
        why = Reason(errno);
        return false;
    }
    const std::string fresh = NewFileBeside(path);
    std::FILE* file = OpenFile(fresh, "wb");
    if (!file) {
        why = Reason(errno);
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const bool flushed = written && FlushToDisk(file);
    const int error = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !flushed || !closed) {
        why = Reason(written && flushed ? errno : error);
        std::remove(fresh.c_str());
        return false;
    }
    if (!Rename(fresh, path)) {
        why = Reason(errno);
        std::remove(fresh.c_str());
        return false;
    }
    FlushFolderOf(path);
    return true;
}
