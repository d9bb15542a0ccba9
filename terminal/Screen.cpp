#include "Screen.h"

#include "HostAbout.h"
#include "KeyHelp.h"
#include "kalvo/Commands.h"

#include <curses.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr short kShiftedPair = 1;
constexpr std::string_view kDivideCaption = "\xC3\xB7";
constexpr std::string_view kAsciiDivideCaption = "/";
constexpr wchar_t kFieldFill[] = L"\u00B7"; // a middle dot marks the field past its text
constexpr std::string_view kOk = "OK";
constexpr std::string_view kHint =
    "   ? keys   : command line   y copy X   Ctrl+U undo   Ctrl+C quit";
constexpr int kKeyHelpColumnGap = 3;

// Columns that a UTF-8 text takes: one per character.
int Width(std::string_view text) {
    int width = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++width;
    return width;
}

// The start of a UTF-8 text that takes at most `columns` columns.
std::string_view Clipped(std::string_view text, int columns) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && columns-- == 0)
            return text.substr(0, i);
    return text;
}

bool IsPrintableAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

// Printable ASCII that fits on the line goes into the cells as it is, in one
// call; anything else through curses' text path, which decodes UTF-8 byte by
// byte, shows control characters as ^X and wraps at the edge.
void Put(int line, int column, std::string_view text, attr_t attributes = A_NORMAL) {
    constexpr std::size_t kLongestDirect = 256;
    if (text.size() <= kLongestDirect && column + static_cast<int>(text.size()) <= COLS &&
        IsPrintableAscii(text)) {
        chtype cells[kLongestDirect];
        for (std::size_t i = 0; i < text.size(); ++i)
            cells[i] = static_cast<chtype>(static_cast<unsigned char>(text[i])) | attributes;
        mvaddchnstr(line, column, cells, static_cast<int>(text.size()));
        return;
    }
    attron(attributes);
    mvaddnstr(line, column, text.data(), static_cast<int>(text.size()));
    attroff(attributes);
}

void PutCentred(const CellRect& cells, int line, std::string_view text,
                attr_t attributes = A_NORMAL) {
    Put(line, cells.column + (cells.width - Width(text)) / 2, text, attributes);
}

void Fill(const CellRect& cells) {
    for (int line = cells.line; line < cells.line + cells.height; ++line)
        mvhline(line, cells.column, ' ', cells.width);
}

void Frame(const CellRect& cells) {
    const int right = cells.column + cells.width - 1;
    const int bottom = cells.line + cells.height - 1;
    mvhline(cells.line, cells.column + 1, ACS_HLINE, cells.width - 2);
    mvhline(bottom, cells.column + 1, ACS_HLINE, cells.width - 2);
    mvvline(cells.line + 1, cells.column, ACS_VLINE, cells.height - 2);
    mvvline(cells.line + 1, right, ACS_VLINE, cells.height - 2);
    mvaddch(cells.line, cells.column, ACS_ULCORNER);
    mvaddch(cells.line, right, ACS_URCORNER);
    mvaddch(bottom, cells.column, ACS_LLCORNER);
    mvaddch(bottom, right, ACS_LRCORNER);
}

std::string_view ButtonCaption(const TerminalWindow& window, const LayoutControl& button) {
    const std::string_view caption = CaptionOf(button);
    return caption == kDivideCaption && !window.utf8 ? kAsciiDivideCaption : caption;
}

// "[ caption ]" across the button's cells; held down, it narrows to " [caption] ".
void DrawButton(const TerminalWindow& window, int index) {
    const CellRect cells = ButtonCells(index);
    const bool pressed = index == window.pressed;
    const bool focused = index == window.focus;
    const int inset = pressed ? 1 : 0;
    const attr_t attributes = focused ? A_REVERSE : A_NORMAL;
    const CellRect inside{cells.column + inset, cells.line, cells.width - 2 * inset, 1};
    attron(attributes);
    mvhline(cells.line, inside.column, ' ', inside.width);
    mvaddch(cells.line, inside.column, '[');
    mvaddch(cells.line, inside.column + inside.width - 1, ']');
    attroff(attributes);
    PutCentred(inside, cells.line, ButtonCaption(window, kKeypadLayout.buttons[index]),
               attributes | (pressed ? A_BOLD : A_NORMAL));
}

// The text between brackets, and past it a dim fill, so that the text's own
// blanks show.
void DrawField(const TerminalWindow& window, const LayoutControl& field) {
    const CellRect cells = ToCells(field.rect, kKeypadScale);
    const int inside = cells.width - 2;
    std::string_view text = window.fields.Get(field.id);
    if (static_cast<int>(text.size()) > inside) text = text.substr(0, inside);
    mvaddch(cells.line, cells.column, '[');
    Put(cells.line, cells.column + 1, text);
    const int fillColumn = cells.column + 1 + static_cast<int>(text.size());
    const int fill = inside - static_cast<int>(text.size());
    if (window.utf8) {
        cchar_t dot;
        setcchar(&dot, kFieldFill, A_DIM, 0, nullptr);
        mvhline_set(cells.line, fillColumn, &dot, fill);
    } else {
        mvhline(cells.line, fillColumn, ACS_BULLET | A_DIM, fill);
    }
    mvaddch(cells.line, fillColumn + fill, ']');
}

void DrawKeypad(const TerminalWindow& window) {
    for (const LayoutControl& field : kKeypadLayout.fields)
        DrawField(window, field);
    for (const LayoutText& label : kKeypadLayout.labels) {
        const CellRect cells = ToCells(label.rect, kKeypadScale);
        PutCentred(cells, cells.line, label.text, A_BOLD);
    }
    const attr_t shifted = window.colour ? COLOR_PAIR(kShiftedPair) : A_NORMAL;
    for (const LayoutControl& caption : kKeypadLayout.shiftedCaptions) {
        const CellRect cells = ToCells(caption.rect, kKeypadScale);
        Put(cells.line, cells.column, CaptionOf(caption), shifted);
    }
    for (int i = 0; i < static_cast<int>(kKeypadLayout.buttons.size()); ++i)
        DrawButton(window, i);
}

// The command line as the status line shows it: ":" and the text, or, once
// the text is wider than the line leaves room for (a column for the cursor),
// "<" and as many of its last characters as fit. Its cost is the line's
// width, not the text's length, so that typing stays linear.
std::string ShownCommandLine(std::string_view text) {
    const int room = COLS - 2;
    std::size_t start = text.size();
    int width = 0;
    while (start > 0 && width <= room)
        if ((static_cast<unsigned char>(text[--start]) & 0xC0) != 0x80) ++width;
    if (width <= room) return ":" + std::string(text);
    // One character too many was taken: drop it with its continuation bytes.
    do {
        ++start;
    } while (start < text.size() && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80);
    return "<" + std::string(text.substr(start));
}

void DrawStatusLine(const TerminalWindow& window) {
    move(kStatusLine, 0);
    clrtoeol();
    if (window.commandLine) {
        Put(kStatusLine, 0, ShownCommandLine(window.commandText));
    } else if (!window.message.empty()) {
        Put(kStatusLine, 0, Clipped(window.message, COLS), A_BOLD);
    } else {
        Put(kStatusLine, 0, kKeypadLayout.title, A_BOLD);
        Put(kStatusLine, Width(kKeypadLayout.title), kHint);
    }
}

// The tape's lines in its frame, as far back as the window has scrolled it,
// and below them how many newer lines there are.
void DrawTape(const TerminalWindow& window) {
    const CellRect frame = TapeFrame();
    Fill(frame);
    Frame(frame);
    Put(frame.line, frame.column + 2, " Tape ", A_BOLD);
    const std::vector<TapeLine> lines = window.kept.HistoryTape().Lines();
    const int count = static_cast<int>(lines.size());
    const int back = window.tapeBack;
    const int end = count - back;
    const int first = std::max(0, end - TapeRows());
    for (int i = first; i < end; ++i) {
        const std::string shown = ShownLine(lines[i]);
        Put(frame.line + 1 + i - first, frame.column + 1,
            std::string_view(shown).substr(0, frame.width - 2));
    }
    if (back > 0)
        Put(frame.line + frame.height - 1, frame.column + 2,
            " " + std::to_string(back) + " newer below ", A_BOLD);
}

void DrawOkButton(const CellRect& cells) {
    if (cells.height >= 3) {
        Frame(cells);
        PutCentred(cells, cells.line + (cells.height - 1) / 2, kOk, A_BOLD);
    } else {
        PutCentred(cells, cells.line, "[ OK ]", A_REVERSE);
    }
}

// The warning box with its frame, for a text.
CellRect WarningFrame(std::string_view text) {
    const int width = std::max(Width(text), Width(kKeypadLayout.title) + 2) + 6;
    constexpr int kHeight = 5; // frame, text, blank, OK, frame
    return {(kKeypadCells.width - width) / 2, (kKeypadCells.height - kHeight) / 2, width, kHeight};
}

void DrawWarning(const TerminalWindow& window) {
    const CellRect frame = WarningFrame(window.boxText);
    Fill(frame);
    Frame(frame);
    Put(frame.line, frame.column + 2, std::string(" ") + kKeypadLayout.title + " ", A_BOLD);
    PutCentred(frame, frame.line + 1, window.boxText);
    DrawOkButton(OkButtonCells(window));
}

void DrawAbout() {
    const AboutLayout& about = AboutLayoutOf(AboutHost::Terminal);
    Fill(kAboutFrame);
    Frame(kAboutFrame);
    for (const LayoutText& text : about.centredTexts) {
        const CellRect cells = AboutControlCells(text.rect);
        PutCentred(cells, cells.line, text.text);
    }
    const CellRect note = AboutControlCells(about.note.rect);
    std::string_view lines = about.note.text;
    for (int line = note.line; !lines.empty(); ++line) {
        const std::size_t end = lines.find('\n');
        Put(line, note.column, lines.substr(0, end));
        lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
    }
    for (const LayoutText& text : about.contactLines) {
        const CellRect cells = AboutControlCells(text.rect);
        Put(cells.line, cells.column, text.text);
    }
    DrawOkButton(AboutControlCells(about.okButton.rect));
}

// The key help fills the terminal: a frame, the note, the lines in columns,
// and a line that says how to go on.
CellRect KeyHelpList() {
    return {2, 3, COLS - 4, LINES - 6};
}

struct KeyHelpColumn {
    std::size_t first, count;
    int keysWidth, width;
};

// Columns of as many lines as the list holds, the host's own keys in columns
// of their own, and pages of as many columns as fit across the list; a column
// wider than the list is cut at its edge.
std::vector<std::vector<KeyHelpColumn>> KeyHelpPages(const std::vector<KeyHelpLine>& lines) {
    const CellRect list = KeyHelpList();
    const std::size_t rows = static_cast<std::size_t>(std::max(1, list.height));
    std::vector<std::vector<KeyHelpColumn>> pages(1);
    int used = 0;
    for (std::size_t first = 0; first < lines.size();) {
        std::size_t count = 1;
        while (count < rows && first + count < lines.size() &&
               (lines[first + count].action == HostAction::None) ==
                   (lines[first].action == HostAction::None))
            ++count;
        KeyHelpColumn column{first, count, 0, 0};
        first += count;
        int meaningWidth = 0;
        for (std::size_t i = column.first; i < column.first + column.count; ++i) {
            column.keysWidth = std::max(column.keysWidth, Width(lines[i].keys));
            meaningWidth = std::max(meaningWidth, Width(lines[i].meaning));
        }
        column.width = column.keysWidth + 2 + meaningWidth;
        if (!pages.back().empty() && used + kKeyHelpColumnGap + column.width > list.width) {
            pages.emplace_back();
            used = 0;
        }
        used += (pages.back().empty() ? 0 : kKeyHelpColumnGap) + column.width;
        pages.back().push_back(column);
    }
    return pages;
}

void DrawKeyHelp(const TerminalWindow& window) {
    const CellRect frame{0, 0, COLS, LINES};
    Fill(frame);
    Frame(frame);
    Put(0, 2, " " + KeyHelpTitle() + " ", A_BOLD);
    Put(1, 2, KeyHelpNote());
    const std::vector<KeyHelpLine> lines = KeyHelp(KeyHost::Terminal);
    const auto pages = KeyHelpPages(lines);
    const int page = std::min(window.helpPage, static_cast<int>(pages.size()) - 1);
    const CellRect list = KeyHelpList();
    int column = list.column;
    for (const KeyHelpColumn& entries : pages[page]) {
        for (std::size_t i = 0; i < entries.count; ++i) {
            const KeyHelpLine& line = lines[entries.first + i];
            const int row = list.line + static_cast<int>(i);
            const std::string_view meaning = line.meaning == kDivideCaption && !window.utf8
                                                 ? kAsciiDivideCaption
                                                 : std::string_view(line.meaning);
            const int room = list.column + list.width - column;
            Put(row, column, std::string_view(line.keys).substr(0, std::max(0, room)), A_BOLD);
            if (room > entries.keysWidth + 2)
                mvaddnstr(row, column + entries.keysWidth + 2, meaning.data(),
                          std::min(static_cast<int>(meaning.size()), room - entries.keysWidth - 2));
        }
        column += entries.width + kKeyHelpColumnGap;
    }
    const std::string footer = page + 1 < static_cast<int>(pages.size())
                                   ? "Page " + std::to_string(page + 1) + " of " +
                                         std::to_string(pages.size()) +
                                         ": any key for the next, Escape closes"
                                   : "Any key closes";
    Put(LINES - 2, 2, footer, A_DIM);
}

// The size the keypad needs, in words that wrap at the terminal's width.
void DrawTooSmall() {
    const std::string text = "Kalvo needs a terminal of at least " +
                             std::to_string(kKeypadCells.width) + " columns by " +
                             std::to_string(kKeypadCells.height) + " lines; this one is " +
                             std::to_string(COLS) + " by " + std::to_string(LINES) + ".";
    int line = 0, column = 0;
    std::size_t start = 0;
    while (start < text.size() && line < LINES) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const int length = static_cast<int>(end - start);
        if (column > 0 && column + length > COLS) {
            ++line;
            column = 0;
        }
        Put(line, column, std::string_view(text).substr(start, end - start));
        column += length + 1;
        start = end + 1;
    }
}

} // namespace

bool StartColours() {
    const char* noColour = std::getenv("NO_COLOR");
    if ((noColour != nullptr && noColour[0] != '\0') || !has_colors()) return false;
    start_color();
    use_default_colors();
    init_pair(kShiftedPair, COLOR_YELLOW, -1);
    return true;
}

int KeyHelpPageCount() {
    return static_cast<int>(KeyHelpPages(KeyHelp(KeyHost::Terminal)).size());
}

bool KeypadFits() {
    return COLS >= kKeypadCells.width && LINES >= kKeypadCells.height;
}

CellRect TapeFrame() {
    constexpr int kTapeWidth = 32;
    const int column = COLS >= kKeypadCells.width + kTapeWidth + 1
                           ? kKeypadCells.width + 1
                           : kKeypadCells.width - kTapeWidth;
    return {column, 0, kTapeWidth, kStatusLine};
}

int TapeRows() {
    return TapeFrame().height - 2;
}

CellRect OkButtonCells(const TerminalWindow& window) {
    if (window.box == BoxKind::About) return AboutControlCells(kAboutLayout.okButton.rect);
    const CellRect frame = WarningFrame(window.boxText);
    return {frame.column + 1, frame.line + 3, frame.width - 2, 1};
}

void DrawScreen(const TerminalWindow& window) {
    erase();
    if (!KeypadFits()) {
        DrawTooSmall();
        curs_set(0);
        refresh();
        return;
    }
    DrawKeypad(window);
    if (window.tapeShown) DrawTape(window);
    DrawStatusLine(window);
    if (window.box == BoxKind::Warning) DrawWarning(window);
    if (window.box == BoxKind::About) DrawAbout();
    if (window.box == BoxKind::KeyHelp) DrawKeyHelp(window);
    if (window.commandLine && window.box == BoxKind::None) {
        move(kStatusLine, Width(ShownCommandLine(window.commandText)));
        curs_set(1);
    } else {
        curs_set(0);
    }
    refresh();
}
