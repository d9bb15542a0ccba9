// The history tape: each completed command as a line, the keys that gave it
// and the X they left, the last kTapeLines of them; and the tape as a key
// script that, from a fresh start, ends with the same X bit for bit.
//
// The tape follows the undo history: a key press that changed the state adds
// its key, undo takes the last key off again and redo puts it back. A line
// ends after a key that leaves no entry open and no key awaited ("12.5 enter",
// "sto 3", "alt sin"). When older lines go, or undo goes back past the tape's
// first key, the tape starts from the state then, with the keys that rebuild
// it first.
#pragma once

#include "kalvo/Calculator.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr std::size_t kTapeLines = 1000;

struct TapeLine {
    std::string keys; // key tokens, a run of typed characters as one
    std::string x;    // field X after them, without its padding
    bool open;        // the command is not complete yet
};

class Tape {
  public:
    // No line, from the calculator's start.
    void Clear();
    // No line, from `state`.
    void StartFrom(const CalcSnapshot& state);

    // A key press that changed the state: its code, the state after it, and
    // whether it ended the line.
    void Record(int code, const CalcSnapshot& after, bool lineEnds);
    // The last key taken off, and put back; `now` is the state undo or redo left.
    void Undo(const CalcSnapshot& now);
    void Redo(const CalcSnapshot& now);

    // Oldest first; the last may be open.
    std::vector<TapeLine> Lines() const;

    // The tape as kalvo-cli's key tokens, a line of keys per line of the tape
    // with its X as a comment, after the keys that rebuild the state it began
    // from (or a comment that it begins from the start).
    std::string KeyScript() const;

    // The tape as lines of printable ASCII, for the memory; and read back.
    // False, with the tape unchanged, for lines it did not write.
    std::vector<std::string> Text() const;
    bool ReadText(const std::vector<std::string>& text);

  private:
    struct Key {
        std::string token;
        std::string x;
        bool lineEnds;
        std::optional<CalcSnapshot> after; // kept at line ends, for when older lines go
    };
    // What rebuilds the state the tape began from: its keys ("" for the
    // start), or the state itself until they are asked for. Once the tape is
    // full an older line goes with every line, and finding the keys costs
    // far more than the key press.
    std::string startKeys;
    std::optional<CalcSnapshot> startState;
    std::deque<Key> keys;
    std::vector<Key> undone; // what redo puts back, the last undone last
    std::size_t lines = 0;   // complete lines among `keys`

    std::string StartKeys() const;
    void DropOldestLine();
};

// A line as the tape's panel shows it: the keys, then X after them.
std::string ShownLine(const TapeLine& line);

// The keys that, from a fresh start, rebuild `state`: the registers, LastX,
// the stack with its exact bits, the angle mode, the display format and the
// base, an open entry, whether the next entry lifts the stack, and a waiting
// prefix. Two things no keys give back: a NaN (typed as 0), and an octal or
// hexadecimal state whose next entry does not lift (the base's key makes it
// lift).
std::string RebuildKeys(const CalcSnapshot& state);
