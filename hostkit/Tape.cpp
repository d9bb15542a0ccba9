#include "Tape.h"

#include "kalvo/Commands.h"
#ifdef KALVO_COMPACT_DIGITS
#include "kalvo/ExactDecimal.h"
#endif

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <map>

namespace {

constexpr std::string_view kFreshStart = "start fresh";
constexpr std::string_view kStartWord = "start ";
constexpr std::string_view kKeyWord = "key ";

// The key token of a command: its caption without blanks, "/" for the divide
// key, "@N" for a command with no caption.
std::string TokenOf(int code) {
    const Command* command = FindCommand(code);
    if (!command || *command->caption == '\0') return "@" + std::to_string(code);
    if (code == ID_DIVIDE) return "/";
    std::string token;
    for (const char* c = command->caption; *c != '\0'; ++c)
        if (*c != ' ') token += *c;
    return token;
}

std::string XOf(const CalcSnapshot& state) {
    std::string_view x = state.FieldText(ID_FIELD_X);
    while (!x.empty() && x.back() == ' ')
        x.remove_suffix(1);
    return std::string(x);
}

bool IsTypedCharacter(std::string_view token) {
    return token.size() == 1 && ((token[0] >= '0' && token[0] <= '9') || token[0] == '.' ||
                                 (token[0] >= 'A' && token[0] <= 'F'));
}

// Tokens joined with blanks, each run of typed characters as one token.
void AppendToken(std::string& keys, std::string_view token, bool& lastTyped) {
    const bool typed = IsTypedCharacter(token);
    if (!keys.empty() && !(typed && lastTyped)) keys += ' ';
    keys += token;
    lastTyped = typed;
}

bool IsPrintable(std::string_view text) {
    for (const char c : text)
        if (c < ' ' || c > '~') return false;
    return true;
}

// The snapshot's text, by name.
std::map<std::string, std::string, std::less<>> NamedValues(const CalcSnapshot& state) {
    std::map<std::string, std::string, std::less<>> values;
    const std::string text = SnapshotText(state);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        const std::string_view line(text.data() + at, end - at);
        const std::size_t blank = line.find(' ');
        values.emplace(std::string(line.substr(0, blank)), std::string(line.substr(blank + 1)));
        at = end + 1;
    }
    return values;
}

double NumberOf(std::string_view value) {
    std::uint64_t bits = 0;
    std::from_chars(value.data() + 2, value.data() + 18, bits, 16);
    return std::bit_cast<double>(bits);
}

std::string TextOf(std::string_view value) {
    return std::string(value.substr(1, value.size() - 2));
}

// The shortest decimal form of |value| (finite, non-zero) that reads back as
// it: its digits with the point after the first, and the power of ten.
#ifdef KALVO_COMPACT_DIGITS
std::string ShortestMantissa(double value, int& exponent) {
    const ShortestDigits digits = ShortestExactDigits(value);
    std::string mantissa(1, digits.d[0]);
    if (digits.count > 1) {
        mantissa += '.';
        mantissa.append(digits.d + 1, digits.count - 1);
    }
    exponent = digits.exponent;
    return mantissa;
}
#else
std::string ShortestMantissa(double value, int& exponent) {
    char digits[40];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), std::fabs(value),
                                      std::chars_format::scientific);
    const std::string_view text(digits, result.ptr - digits);
    const std::size_t e = text.find('e');
    const char* first = text.data() + e + 1 + (text[e + 1] == '+');
    std::from_chars(first, text.data() + text.size(), exponent);
    return std::string(text.substr(0, e));
}
#endif

struct Keys {
    std::string text;
    void Add(std::string_view token) {
        if (!text.empty()) text += ' ';
        text += token;
    }
    // The exact bits of `value` typed as a new entry (its shortest decimal
    // form; the infinities as an exponent beyond the largest). A NaN can be
    // typed as no number: 0 stands for it.
    void Type(double value) {
        if (std::isnan(value) || value == 0) {
            Add("0");
            if (std::signbit(value) && !std::isnan(value)) Add("chs");
            return;
        }
        if (std::isinf(value)) {
            Add("1");
            if (value < 0) Add("chs");
            Add("exp 9 9 9");
            return;
        }
        int exponent = 0;
        Add(ShortestMantissa(value, exponent));
        if (value < 0) Add("chs");
        if (exponent == 0) return;
        Add("exp");
        for (const char c : std::to_string(std::abs(exponent)))
            Add(std::string_view(&c, 1));
        if (exponent < 0) Add("chs");
    }
    // An entry as typing gave it: its characters, "chs" for its sign and the
    // exponent's, "exp" for the exponent.
    void TypeEntry(std::string_view entry) {
        const bool negative = entry.starts_with('-');
        if (negative) entry.remove_prefix(1);
        const std::size_t e = entry.find('e');
        const std::string_view mantissa = entry.substr(0, e);
        for (const char c : mantissa)
            Add(std::string_view(&c, 1));
        if (negative) Add(mantissa.empty() ? "1 chs <-" : "chs"); // "-" alone: its digit gone
        if (e == std::string_view::npos) return;
        Add("exp");
        for (const char c : entry.substr(e + 2))
            Add(std::string_view(&c, 1));
        if (entry[e + 1] == '-') Add("chs");
    }
};

} // namespace

std::string RebuildKeys(const CalcSnapshot& state) {
    const auto values = NamedValues(state);
    auto number = [&](const char* name) { return NumberOf(values.at(name)); };
    auto flag = [&](const char* name) { return values.at(name) == "1"; };
    Keys keys;
    for (int i = 0; i < kRegisterCount; ++i) {
        const double value = number(("reg" + std::to_string(i)).c_str());
        if (std::bit_cast<std::uint64_t>(value) == 0) continue;
        keys.Type(value);
        keys.Add("sto " + std::to_string(i));
    }
    const double lastX = number("lastX");
    if (std::bit_cast<std::uint64_t>(lastX) != 0) {
        keys.Type(lastX);
        keys.Add("x^2"); // LastX takes the number
    }
    if (!keys.text.empty()) keys.Add("clst");
    const double factor = number("angleFactor");
    // DEG's factor is 57.3, RAD's 1, GRAD's 63.7.
    const char* angleKey = factor == 1 ? "rad" : factor > 60 ? "grad" : "deg";
    if (std::string_view(angleKey) != "deg") keys.Add(angleKey);
    const std::string format = TextOf(values.at("displayFormat"));
    const std::string formatKey = (format[7] == 'e' ? "eng " : "fix ") + format.substr(5, 1);
    if (format != "%-20.4Lf") keys.Add(formatKey);
    const bool decimal = flag("decMode"), lift = flag("liftOnEntry");
    const char* baseKey = flag("hexMode") ? "hex" : flag("octMode") ? "oct" : "dec";
    const std::string xText = TextOf(values.at("xText"));
    keys.Type(number("t"));
    keys.Add("enter");
    keys.Type(number("z"));
    keys.Add("enter");
    keys.Type(number("y"));
    if (!flag("entering")) {
        keys.Add("enter");
        keys.Type(number("x"));
        // A format digit ends the entry and leaves the next entry unlifted.
        keys.Add(lift ? "x<>y x<>y" : formatKey);
        if (!decimal) keys.Add(baseKey); // which lifts the next entry: see the header
    } else if (!decimal && (!lift || xText.find_first_of("ABCDEF") != std::string::npos)) {
        // An entry typed in its base (letters only in hexadecimal), whose
        // choice makes the entry lift the stack: Y goes up into place.
        keys.Add("x<>y x<>y");
        keys.Add(baseKey);
        keys.TypeEntry(xText);
        if (lift) keys.Add(angleKey); // the mode again: the next entry lifts
    } else {
        // X's number under the entry, which an entry that reads as no number leaves.
        keys.Add("enter");
        keys.Type(number("x"));
        keys.Add(formatKey);
        keys.TypeEntry(xText);
        if (!decimal)
            keys.Add(baseKey); // the next entry lifts
        else if (lift)
            keys.Add(angleKey);
    }
    if (flag("altArmed")) keys.Add("alt");
    if (flag("fixPending")) keys.Add("fix");
    if (flag("engPending")) keys.Add("eng");
    if (flag("regPending")) keys.Add(values.at("regOp") == std::to_string(ID_STO) ? "sto" : "rcl");
    return keys.text;
}

std::string ShownLine(const TapeLine& line) {
    constexpr std::size_t kKeysWidth = 14;
    std::string shown = line.keys;
    shown.resize(std::max(shown.size() + 1, kKeysWidth), ' ');
    return shown + line.x;
}

void Tape::Clear() {
    startKeys.clear();
    startState.reset();
    keys.clear();
    undone.clear();
    lines = 0;
}

void Tape::StartFrom(const CalcSnapshot& state) {
    Clear();
    startState = state;
}

std::string Tape::StartKeys() const {
    return startState ? RebuildKeys(*startState) : startKeys;
}

void Tape::Record(int code, const CalcSnapshot& after, bool lineEnds) {
    undone.clear();
    keys.push_back({TokenOf(code), XOf(after), lineEnds, std::nullopt});
    if (lineEnds) {
        keys.back().after = after;
        ++lines;
    }
    while (lines > kTapeLines)
        DropOldestLine();
}

void Tape::Undo(const CalcSnapshot& now) {
    if (keys.empty()) return StartFrom(now);
    if (keys.back().lineEnds) --lines;
    undone.push_back(std::move(keys.back()));
    keys.pop_back();
}

void Tape::Redo(const CalcSnapshot& now) {
    if (undone.empty()) return StartFrom(now);
    keys.push_back(std::move(undone.back()));
    undone.pop_back();
    if (keys.back().lineEnds) ++lines;
    while (lines > kTapeLines)
        DropOldestLine();
}

// The keys of the oldest line become part of how the tape starts: the keys
// that rebuild the state after it, or (read back from the memory, with no
// state kept) the line's own keys.
void Tape::DropOldestLine() {
    std::size_t end = 0;
    while (!keys[end].lineEnds)
        ++end;
    if (keys[end].after) {
        startKeys.clear();
        startState = keys[end].after;
    } else {
        std::string start = StartKeys();
        for (std::size_t i = 0; i <= end; ++i)
            start += (start.empty() ? "" : " ") + keys[i].token;
        startKeys = std::move(start);
        startState.reset();
    }
    keys.erase(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(end + 1));
    --lines;
}

std::vector<TapeLine> Tape::Lines() const {
    std::vector<TapeLine> shown;
    bool open = false, lastTyped = false;
    for (const Key& key : keys) {
        if (!open) {
            shown.push_back({"", "", true});
            lastTyped = false;
        }
        AppendToken(shown.back().keys, key.token, lastTyped);
        shown.back().x = key.x;
        shown.back().open = !key.lineEnds;
        open = !key.lineEnds;
    }
    return shown;
}

std::string Tape::KeyScript() const {
    std::string script = "# Kalvo's tape as keys: from a fresh start, kalvo-cli ends with its X\n";
    const std::string start = StartKeys();
    if (start.empty())
        script += "# the tape begins at the calculator's start\n";
    else
        script += "# the keys that rebuild the state the tape began from:\n" + start + "\n";
    for (const TapeLine& line : Lines())
        script += line.keys + "    # " + line.x + "\n";
    return script;
}

std::vector<std::string> Tape::Text() const {
    std::vector<std::string> text;
    const std::string start = StartKeys();
    text.push_back(start.empty() ? std::string(kFreshStart) : std::string(kStartWord) + start);
    for (const Key& key : keys)
        text.push_back(std::string(kKeyWord) + key.token + (key.lineEnds ? " 1 " : " 0 ") + key.x);
    return text;
}

bool Tape::ReadText(const std::vector<std::string>& text) {
    if (text.empty()) return false;
    std::string start;
    if (text[0] != kFreshStart) {
        if (!text[0].starts_with(kStartWord) || text[0].size() == kStartWord.size()) return false;
        start = text[0].substr(kStartWord.size());
    }
    std::deque<Key> read;
    std::size_t complete = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        std::string_view line = text[i];
        if (!line.starts_with(kKeyWord) || !IsPrintable(line)) return false;
        line.remove_prefix(kKeyWord.size());
        const std::size_t blank = line.find(' ');
        if (blank == 0 || blank == std::string_view::npos || line.size() < blank + 3) return false;
        const std::string_view end = line.substr(blank + 1, 2);
        if (end != "0 " && end != "1 ") return false;
        read.push_back({std::string(line.substr(0, blank)), std::string(line.substr(blank + 3)),
                        end[0] == '1', std::nullopt});
        complete += read.back().lineEnds;
    }
    if (complete > kTapeLines) return false;
    startKeys = std::move(start);
    startState.reset();
    keys = std::move(read);
    undone.clear();
    lines = complete;
    return true;
}
