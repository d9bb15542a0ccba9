// kalvo-term in a pane of a private tmux server: keys and mouse sequences in,
// the screen and the pane's modes out.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The screen as lines of characters (code points), one per cell.
using ScreenLines = std::vector<std::u32string>;

// The wrapper's line once kalvo-term has ended, followed by its exit status.
constexpr std::string_view kEndedMarker = "kalvo-term ended: ";
// The wrapper's line before kalvo-term starts: the shell's screen.
constexpr std::string_view kBeforeMarker = "shell before kalvo-term";

class Tmux {
  public:
    // A server of its own on a socket named after `name` and this process,
    // and a detached 80x24 session whose pane prints kBeforeMarker, runs
    // `program` with `environment` ("NAME=VALUE ...", LANG C.UTF-8 and
    // XDG_STATE_HOME=StateHome() before it), prints kEndedMarker and its
    // status, and then echoes what it is sent.
    Tmux(std::string_view name, const std::string& program, const std::string& environment = "");
    ~Tmux();
    Tmux(const Tmux&) = delete;
    Tmux& operator=(const Tmux&) = delete;

    // Runs a tmux command with these arguments; its standard output.
    std::string Run(const std::vector<std::string>& arguments);

    ScreenLines Capture();
    std::string Format(const std::string& format);       // display-message -p, without the newline
    void SendKeys(const std::vector<std::string>& keys); // tmux key names
    void SendLiteral(std::string_view text);             // bytes as they are
    int Bells();                                         // bells the pane has rung
    int ProgramId();                                     // kalvo-term's process id
    // A folder of this server's own for the program's memory, removed with it.
    const std::string& StateHome() const { return stateHome; }
    // Whether kalvo-term has read all that was sent to it and is asleep waiting
    // for more, so that it has written all it will; true once it has ended or
    // while it is stopped.
    bool ProgramIdle();

  private:
    std::string socket;
    std::string pidFile;
    std::string stateHome;
    // kalvo-term's bytes read before the last send, until it has read more.
    long long readBeforeSending = -1;

    void NoteSending();
};

std::u32string Decode(std::string_view utf8);
std::string Encode(std::u32string_view text);

// Polls the screen until `ready` holds on two captures in a row that are the
// same, each taken while kalvo-term was idle (ProgramIdle), or until the time
// is up; returns the last capture and whether it held.
bool WaitFor(Tmux& tmux, const std::function<bool(const ScreenLines&)>& ready, ScreenLines& screen);

// Whether any line holds `text`.
bool ScreenHas(const ScreenLines& screen, std::string_view text);
