#include "StateText.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <map>
#include <set>

namespace {

constexpr std::string_view kMagic = "kalvo-state ";
constexpr std::string_view kChecksumWord = " crc32 ";
constexpr std::string_view kStateSection = "[state]";
constexpr std::string_view kUndoSection = "[undo]";
constexpr std::string_view kTapeSection = "[tape]";

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr auto kCrcTable = MakeCrcTable();

// CRC-32 as zip and PNG compute it.
std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = kCrcTable[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string Hex8(std::uint32_t value) {
    std::string text(8, '0');
    for (int i = 7; i >= 0; --i, value >>= 4)
        text[i] = "0123456789ABCDEF"[value & 0xF];
    return text;
}

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

std::string_view NameOf(std::string_view line) {
    return line.substr(0, line.find(' '));
}

// A snapshot's lines by name, in the snapshot text's order of first appearance.
struct NamedLines {
    std::vector<std::string_view> order;
    std::map<std::string_view, std::string_view, std::less<>> lines;

    bool Set(std::string_view line) {
        const std::string_view name = NameOf(line);
        if (name.size() == line.size()) return false;
        if (lines.find(name) == lines.end()) order.push_back(name);
        lines[name] = line;
        return true;
    }
    std::string Text() const {
        std::string text;
        for (const std::string_view name : order) {
            text += lines.at(name);
            text += '\n';
        }
        return text;
    }
};

bool IsTapeLine(std::string_view line) {
    if (line.empty() || line.front() == '[') return false;
    for (const char c : line)
        if (c < ' ' || c > '~') return false;
    return true;
}

StateProblem ReadHeader(std::string_view text, std::string_view& body) {
    const std::size_t end = text.find('\n');
    if (!text.starts_with(kMagic) || end == std::string_view::npos) return StateProblem::NotMemory;
    std::string_view header = text.substr(kMagic.size(), end - kMagic.size());
    body = text.substr(end + 1);
    int version = 0;
    const auto [afterVersion, error] =
        std::from_chars(header.data(), header.data() + header.size(), version);
    if (error != std::errc() || header.empty() || header[0] < '0' || header[0] > '9')
        return StateProblem::NotMemory;
    if (version > kStateFormatVersion) return StateProblem::NewerVersion;
    if (version != kStateFormatVersion) return StateProblem::Damaged;
    header.remove_prefix(afterVersion - header.data());
    if (header.size() != kChecksumWord.size() + 8 || !header.starts_with(kChecksumWord))
        return StateProblem::Damaged;
    if (header.substr(kChecksumWord.size()) != Hex8(Crc32(body))) return StateProblem::BadChecksum;
    return StateProblem::None;
}

} // namespace

std::string FormatStateText(const KeptState& kept) {
    std::string body(kStateSection);
    body += '\n';
    std::string newer = SnapshotText(kept.states.back());
    body += newer;
    for (std::size_t i = kept.states.size() - 1; i-- > 0;) {
        std::string older = SnapshotText(kept.states[i]);
        body += kUndoSection;
        body += '\n';
        const std::vector<std::string_view> olderLines = Lines(older);
        const std::vector<std::string_view> newerLines = Lines(newer);
        for (std::size_t k = 0; k < olderLines.size(); ++k)
            if (k >= newerLines.size() || olderLines[k] != newerLines[k]) {
                body += olderLines[k];
                body += '\n';
            }
        newer = std::move(older);
    }
    body += kTapeSection;
    body += '\n';
    for (const std::string& line : kept.tape) {
        body += line;
        body += '\n';
    }
    return WithStateHeader(body);
}

std::string WithStateHeader(std::string_view body) {
    std::string text(kMagic);
    text += std::to_string(kStateFormatVersion);
    text += kChecksumWord;
    text += Hex8(Crc32(body));
    text += '\n';
    text += body;
    return text;
}

StateProblem ReadStateText(std::string_view text, KeptState& kept) {
    std::string_view body;
    if (const StateProblem problem = ReadHeader(text, body); problem != StateProblem::None)
        return problem;
    if (!body.empty() && body.back() != '\n') return StateProblem::Damaged;
    const std::vector<std::string_view> lines = Lines(body);
    std::size_t at = 0;
    if (lines.empty() || lines[at++] != kStateSection) return StateProblem::Damaged;

    // Newest first while reading: the state now, then each step back.
    std::vector<CalcSnapshot> states;
    NamedLines named;
    auto takeState = [&] {
        CalcSnapshot snapshot;
        if (!ReadSnapshotText(named.Text(), snapshot)) return false;
        states.push_back(snapshot);
        return true;
    };
    // The lines of one section into `named`, each name at most once.
    auto readSection = [&] {
        std::set<std::string_view> seen;
        for (; at < lines.size() && !lines[at].starts_with('['); ++at)
            if (!seen.insert(NameOf(lines[at])).second || !named.Set(lines[at])) return false;
        return true;
    };
    if (!readSection() || !takeState()) return StateProblem::Damaged;
    while (at < lines.size() && lines[at] == kUndoSection) {
        if (states.size() > kKeptUndoSteps) return StateProblem::Damaged;
        const std::size_t names = named.order.size();
        ++at;
        // A step names only what the state now names.
        if (!readSection() || named.order.size() != names || !takeState())
            return StateProblem::Damaged;
    }
    if (at == lines.size() || lines[at++] != kTapeSection) return StateProblem::Damaged;
    std::vector<std::string> tape;
    for (; at < lines.size(); ++at) {
        if (!IsTapeLine(lines[at])) return StateProblem::Damaged;
        tape.emplace_back(lines[at]);
    }
    kept.states.assign(states.rbegin(), states.rend());
    kept.tape = std::move(tape);
    return StateProblem::None;
}

const char* DescribeStateProblem(StateProblem problem) {
    switch (problem) {
    case StateProblem::None:
        return "it is sound";
    case StateProblem::NotMemory:
        return "it is not Kalvo's memory";
    case StateProblem::NewerVersion:
        return "a newer Kalvo wrote it, in a format this one does not know";
    case StateProblem::BadChecksum:
        return "it was cut short or changed since it was written";
    case StateProblem::Damaged:
        return "it holds what no Kalvo writes";
    }
    return "";
}
