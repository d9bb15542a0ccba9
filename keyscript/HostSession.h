// The one shape of every host's driver: a HostSession is one run of the host's
// calculator, driven as a user drives it; the drivers' shared main runs key
// scripts, keyboard pairs and single runs through sessions and prints what
// kalvo-cli prints. A driver is then only its host part: the session and its
// own options. Standard C++ only, and no exceptions.
#pragma once

#include "KeyTokens.h"
#include "ScriptRuns.h"
#include "Transcript.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class HostSession {
  public:
    virtual ~HostSession() = default;

    // The host's value for one of its own tokens ("key:NAME", ...), or nothing
    // for a token it does not take. Asked before Start, for every token that is
    // no caption, digit run or @N.
    virtual std::optional<int> ReadHostToken(std::string_view token) {
        (void)token;
        return std::nullopt;
    }

    // Starts the calculator; false, with `error` filled, when it cannot.
    virtual bool Start(std::string& error) = 0;
    // False once the window has closed.
    virtual bool Running() = 0;

    // A primary caption: a click on its button, or what the host has instead.
    virtual void Click(const KeyPress& press) = 0;
    // A shifted caption or @N: the command code as the host's window takes one.
    virtual void SendCode(const KeyPress& press) = 0;
    // One of the host's own tokens, `press.code` as ReadHostToken returned it.
    virtual void PressHostKey(const KeyPress& press) = 0;

    // Waits until the host has done everything the last step started, and
    // returns what happened meanwhile (bells, boxes, which it answers, the
    // window's end) as kalvo-cli's event lines. Fills `error` when it fails.
    virtual std::string Settle(std::string& error) = 0;
    // The seven fields as the window shows them now.
    virtual FieldTexts Fields() = 0;
};

// One way of running keys through a host, and what that way cannot show.
struct SessionWay {
    std::string name; // as reports say it: "through the window"
    std::function<std::unique_ptr<HostSession>()> open;
    ExpectedAdjustment adjust = nullptr;
    std::string adjustedNote = {};
};

// The tokens through a new session of `way`, printed as kalvo-cli prints them;
// with `trace`, each key and the fields after it as well.
HostRun RunSession(const SessionWay& way, const std::vector<std::string>& tokens, bool trace);

struct DriverOptions {
    std::map<std::string, std::string> host; // the host's own options: value, or "" for a flag
    std::string cli;                         // kalvo-cli, the reference
    std::string scripts;
    std::string pairs;
    bool trace = false;
    bool keysFromArguments = false;
    std::vector<std::string> tokens;
};

// Reads the shared options (--cli FILE, --scripts DIR, --pairs FILE, --trace,
// then keys) and the host's own: each of `hostOptions` with whether it takes
// a value. False, with the message printed, for any other option.
bool ReadDriverOptions(std::string_view program, const std::vector<std::string>& arguments,
                       const std::map<std::string, bool>& hostOptions, DriverOptions& options);

// What the shared main does, by the options:
//   --scripts DIR          every DIR/*.keys through every way, and through
//                          kalvo-cli too when --cli names it
//   --cli FILE --pairs F   each line "HOST KEYS | KALVO-CLI KEYS" through the
//                          first way and kalvo-cli: both outputs must be equal
//   [--trace] [KEY ...]    one run through the first way, keys from the
//                          arguments or else standard input
// Returns the exit status: 0 passed, 1 failed, 2 a bad key or bad usage.
int RunDriver(std::string_view program, const DriverOptions& options,
              const std::vector<SessionWay>& ways);

// The usage lines shared by every driver, after the host's own options.
void PrintDriverUsage(std::string_view program, std::string_view hostOptions);
