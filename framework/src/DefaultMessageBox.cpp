// The default message box: a question on the terminal, or a line on standard error.
//
// Text leaves the process in UTF-8. A message that is not valid GBK is still shown, with its
// non-ASCII bytes written as \xNN escapes, so that nothing of it is lost or mangled. Control
// bytes (below 0x20 but line feed and tab, and 0x7F) are written as \xNN escapes too, so that
// a message cannot send commands to the terminal (ESC sequences, bells, carriage returns that
// overwrite what was shown).
#include "DefaultMessageBox.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "fw/Gbk.h"
#include "fw/MessageBox.h"

namespace {

bool isControl(unsigned char byte)
{
    return (byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7F;
}

// `text` with control bytes, and non-ASCII bytes when `escapeNonAscii`, written as \xNN.
std::string escaped(std::string_view text, bool escapeNonAscii)
{
    std::string shown;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (isControl(byte) || (escapeNonAscii && byte >= 0x80)) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            shown += hex;
        } else {
            shown += c;
        }
    }
    return shown;
}

// The GBK text in UTF-8 as it may be shown on a terminal.
std::string printable(const CString& gbk)
{
    std::string_view text(gbk.c_str(), static_cast<size_t>(gbk.GetLength()));
    std::string utf8;
    if (GbkToUtf8(text, utf8)) return escaped(utf8, false);
    return escaped(text, true);
}

// The buttons of a style, as the prompt shows them, and the answer of each key.
struct Buttons {
    const char* prompt;
    const char* keys;  // lower-case key letters
    int answers[3];    // answer of each key, in order
};

Buttons buttonsOf(UINT style)
{
    switch (style & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return {"[o]k / [c]ancel? ", "oc", {IDOK, IDCANCEL, 0}};
        case MB_YESNOCANCEL:
            return {"[y]es / [n]o / [c]ancel? ", "ync", {IDYES, IDNO, IDCANCEL}};
        case MB_YESNO:
            return {"[y]es / [n]o? ", "yn", {IDYES, IDNO, 0}};
        default:
            return {"press Enter ", "", {IDOK, 0, 0}};
    }
}

// The answer given when nobody can be asked: the configured one for a question (if it is
// one of the question's buttons, else No), Cancel for OK/Cancel, OK for a plain message.
int unattendedAnswer(UINT style, int questionAnswer)
{
    switch (style & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return IDCANCEL;
        case MB_YESNOCANCEL:
            return questionAnswer == IDYES || questionAnswer == IDCANCEL ? questionAnswer : IDNO;
        case MB_YESNO:
            return questionAnswer == IDYES ? IDYES : IDNO;
        default:
            return IDOK;
    }
}

const char* answerName(int answer)
{
    switch (answer) {
        case IDYES:
            return "Yes";
        case IDNO:
            return "No";
        case IDCANCEL:
            return "Cancel";
        default:
            return "OK";
    }
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Reads one line from `tty` into `key`: its first character in lower case (0 for an empty
// line). The rest of the line is read and dropped, however long it is, so that each line
// answers once. False at the end of input.
bool readKey(std::FILE* tty, int& key)
{
    int c = std::fgetc(tty);
    if (c == EOF) return false;
    key = c == '\n' ? 0 : std::tolower(c);
    while (c != '\n' && c != EOF) c = std::fgetc(tty);
    return true;
}

// Puts the message to the person at the terminal until a key of `buttons` is typed. Returns
// 0 when the terminal cannot be opened or reaches its end.
int askTerminal(const std::string& caption, const std::string& text, const Buttons& buttons)
{
    // One stream each way: a stream that both reads and writes a terminal, which cannot seek,
    // may lose or fail on what it had read ahead when it turns from reading to writing.
    std::unique_ptr<std::FILE, FileCloser> in(std::fopen("/dev/tty", "r"));
    std::unique_ptr<std::FILE, FileCloser> out(std::fopen("/dev/tty", "w"));
    if (!in || !out) return 0;
    std::fprintf(out.get(), "\n== %s ==\n%s\n", caption.c_str(), text.c_str());
    for (;;) {
        std::fputs(buttons.prompt, out.get());
        std::fflush(out.get());
        int key = 0;
        if (!readKey(in.get(), key)) return 0;
        if (buttons.keys[0] == 0) return buttons.answers[0];
        for (int i = 0; buttons.keys[i] != 0; ++i)
            if (key == buttons.keys[i]) return buttons.answers[i];
    }
}

}  // namespace

namespace fw {

int defaultMessageBox(const CString& text, const CString& caption, UINT style, int questionAnswer)
{
    std::string captionUtf8 = printable(caption);
    std::string textUtf8 = printable(text);
    if (isatty(STDIN_FILENO) && isatty(STDERR_FILENO)) {
        int answer = askTerminal(captionUtf8, textUtf8, buttonsOf(style));
        if (answer != 0) return answer;
    }
    int answer = unattendedAnswer(style, questionAnswer);
    std::fprintf(stderr, "%s: %s\n", captionUtf8.c_str(), textUtf8.c_str());
    if ((style & MB_TYPEMASK) != MB_OK) std::fprintf(stderr, "(answered %s)\n", answerName(answer));
    return answer;
}

}  // namespace fw
