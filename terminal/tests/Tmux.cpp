#include "Tmux.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(5);
constexpr auto kPatience = std::chrono::seconds(20);

// The system calls in which a program sleeps waiting for input.
bool WaitsForInput(long call) {
    switch (call) {
#ifdef SYS_poll
    case SYS_poll:
#endif
#ifdef SYS_select
    case SYS_select:
#endif
    case SYS_ppoll:
    case SYS_pselect6:
    case SYS_read:
        return true;
    default:
        return false;
    }
}

std::string Quoted(std::string_view text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

std::string Hex(unsigned char byte) {
    constexpr char kDigits[] = "0123456789abcdef";
    return {kDigits[byte >> 4], kDigits[byte & 0xF]};
}

// Whether process `id` is there and not yet ended (a zombie has ended).
bool Running(int id) {
    std::ifstream stat("/proc/" + std::to_string(id) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const std::size_t name = line.rfind(')');
    return name != std::string::npos && name + 2 < line.size() && line[name + 2] != 'Z';
}

// The bytes process `id` has read so far, from any file; -1 when unknown.
long long BytesRead(int id) {
    std::ifstream io("/proc/" + std::to_string(id) + "/io");
    std::string name;
    long long count = 0;
    while (io >> name >> count)
        if (name == "rchar:") return count;
    return -1;
}

} // namespace

Tmux::Tmux(std::string_view name, const std::string& program, const std::string& environment) {
    static int serial = 0;
    socket = "kalvo-term-" + std::string(name) + "-" + std::to_string(getpid()) + "-" +
             std::to_string(++serial);
    pidFile = "/tmp/" + socket + ".pid";
    // A folder no earlier run has used: a driver that once had this process id
    // may have left its memory behind.
    std::string folder = "/tmp/" + socket + ".state-XXXXXX";
    if (!mkdtemp(folder.data())) throw std::runtime_error("no folder for kalvo-term's memory");
    stateHome = folder;
    // The inner shell writes its id and becomes kalvo-term.
    const std::string inner =
        "echo $$ >" + Quoted(pidFile) +
        "; exec env LANG=C.UTF-8 LC_ALL=C.UTF-8 XDG_STATE_HOME=" + Quoted(stateHome) + " " +
        environment + " " + Quoted(program);
    const std::string pane = "printf '%s\\n' " + Quoted(kBeforeMarker) + "; sh -c " +
                             Quoted(inner) + "; echo \"" + std::string(kEndedMarker) +
                             "$?\"; exec cat -v";
    Run({"start-server",
         ";",
         "set",
         "-g",
         "default-terminal",
         "screen-256color",
         ";",
         "set",
         "-g",
         "monitor-bell",
         "on",
         ";",
         "set",
         "-g",
         "bell-action",
         "any",
         ";",
         "set",
         "-g",
         "@bells",
         "0",
         ";",
         "set-hook",
         "-g",
         "alert-bell",
         "set -gF @bells '#{e|+:#{@bells},1}'",
         ";",
         "set",
         "-g",
         "set-clipboard",
         "on",
         ";",
         "new-session",
         "-d",
         "-x",
         "80",
         "-y",
         "24",
         "-s",
         "kalvo",
         "sh",
         "-c",
         pane});
}

Tmux::~Tmux() {
    const int program = ProgramId();
    // The server leaves its socket behind when it is killed.
    std::string socketPath = Run({"display-message", "-p", "#{socket_path}"});
    if (!socketPath.empty() && socketPath.back() == '\n') socketPath.pop_back();
    Run({"kill-server"});
    // kalvo-term writes its memory as the hangup ends it: the folder goes
    // once it has.
    for (const auto start = std::chrono::steady_clock::now();
         program > 0 && Running(program) && std::chrono::steady_clock::now() - start < kPatience;)
        std::this_thread::sleep_for(kPollInterval);
    std::remove(pidFile.c_str());
    if (!socketPath.empty()) std::remove(socketPath.c_str());
    std::error_code ignored;
    std::filesystem::remove_all(stateHome, ignored);
}

std::string Tmux::Run(const std::vector<std::string>& arguments) {
    std::string command = "tmux -u -L " + Quoted(socket) + " -f /dev/null";
    for (const std::string& argument : arguments)
        command += " " + Quoted(argument);
    command += " 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot run tmux");
    std::string output;
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, count);
    pclose(pipe);
    return output;
}

ScreenLines Tmux::Capture() {
    ScreenLines lines;
    const std::string text = Run({"capture-pane", "-p", "-t", "kalvo"});
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(Decode(std::string_view(text).substr(start, end - start)));
        start = end + 1;
    }
    return lines;
}

std::string Tmux::Format(const std::string& format) {
    std::string value = Run({"display-message", "-p", "-t", "kalvo", format});
    if (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
}

void Tmux::SendKeys(const std::vector<std::string>& keys) {
    NoteSending();
    std::vector<std::string> arguments = {"send-keys", "-t", "kalvo"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    Run(arguments);
}

void Tmux::SendLiteral(std::string_view text) {
    NoteSending();
    std::vector<std::string> arguments = {"send-keys", "-t", "kalvo", "-H"};
    for (char c : text)
        arguments.push_back(Hex(static_cast<unsigned char>(c)));
    Run(arguments);
}

int Tmux::Bells() {
    return std::stoi(Format("#{@bells}"));
}

bool Tmux::ProgramIdle() {
    const int id = ProgramId();
    if (id <= 0) return false; // not started yet
    const std::string process = "/proc/" + std::to_string(id);
    std::ifstream stat(process + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true; // ended
    const std::size_t name = line.rfind(')');
    const char state = name != std::string::npos && name + 2 < line.size() ? line[name + 2] : '?';
    if (state == 'Z' || state == 'T') return true; // ended, or stopped: it writes nothing
    if (state != 'S') return false;
    // tmux and the kernel pass on what was sent in their own time: until the
    // program has read some of it, its wait is for bytes still on their way.
    if (readBeforeSending >= 0) {
        if (BytesRead(id) == readBeforeSending) return false;
        readBeforeSending = -1;
    }
    long call = -1;
    if (std::ifstream(process + "/syscall") >> call; call >= 0 && !WaitsForInput(call))
        return false;
    const int terminal = open((process + "/fd/0").c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (terminal < 0) return true; // ended meanwhile
    int unread = 0;
    const bool readAll = ioctl(terminal, FIONREAD, &unread) == 0 && unread == 0;
    close(terminal);
    return readAll;
}

void Tmux::NoteSending() {
    const int id = ProgramId();
    readBeforeSending = id > 0 ? BytesRead(id) : -1;
}

int Tmux::ProgramId() {
    std::ifstream in(pidFile);
    int id = 0;
    in >> id;
    return id;
}

std::u32string Decode(std::string_view utf8) {
    std::u32string text;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int j = 1; j < length && i + j < utf8.size(); ++j)
            c = c << 6 | (static_cast<unsigned char>(utf8[i + j]) & 0x3F);
        text += c;
        i += length;
    }
    return text;
}

std::string Encode(std::u32string_view text) {
    std::string utf8;
    for (char32_t c : text) {
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | c >> 6);
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            utf8 += static_cast<char>(0xE0 | c >> 12);
            utf8 += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

bool WaitFor(Tmux& tmux, const std::function<bool(const ScreenLines&)>& ready,
             ScreenLines& screen) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    ScreenLines previous;
    bool idleBefore = false; // the program was idle before `previous` was captured
    for (;;) {
        const int program = tmux.ProgramId();
        const bool ended = program > 0 && !Running(program);
        bool idle = tmux.ProgramIdle();
        screen = tmux.Capture();
        // Once kalvo-term has ended, the pane is the wrapper's to write until
        // it has printed the end marker.
        idle = idle && (!ended || ScreenHas(screen, kEndedMarker));
        // Drawn: the program had read its input and written its screen before
        // one capture, and a whole round trip through tmux later the pane
        // still shows the same, so tmux had read all of it.
        if (idle && idleBefore && screen == previous && ready(screen)) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        idleBefore = idle;
        previous = screen;
        if (!idle) std::this_thread::sleep_for(kPollInterval);
    }
}

bool ScreenHas(const ScreenLines& screen, std::string_view text) {
    const std::u32string wanted = Decode(text);
    for (const std::u32string& line : screen)
        if (line.find(wanted) != std::u32string::npos) return true;
    return false;
}
