// The default message box: a question on the terminal, or a line on standard error.
//
// Text leaves the process in UTF-8. A message that is not valid GBK is still shown, with its
// non-ASCII bytes written as \xNN escapes, so that nothing of it is lost or mangled.
#include "DefaultMessageBox.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <memory>
#include <string>

#include "fw/Gbk.h"
#include "fw/MessageBox.h"

namespace {

std::string printable(const CString& gbk)
{
    std::string utf8;
    if (GbkToUtf8(std::string_view(gbk.c_str(), static_cast<size_t>(gbk.GetLength())), utf8)) return utf8;
    std::string escaped;
    for (int i = 0; i < gbk.GetLength(); ++i) {
        auto byte = static_cast<unsigned char>(gbk[i]);
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", byte);
        escaped += byte < 0x80 ? std::string(1, static_cast<char>(byte)) : std::string(hex);
    }
    return escaped;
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

// Puts the message to the person at the terminal until a key of `buttons` is typed. Returns
// 0 when the terminal cannot be opened or reaches its end.
int askTerminal(const std::string& caption, const std::string& text, const Buttons& buttons)
{
    std::unique_ptr<std::FILE, FileCloser> tty(std::fopen("/dev/tty", "r+"));
    if (!tty) return 0;
    std::fprintf(tty.get(), "\n== %s ==\n%s\n", caption.c_str(), text.c_str());
    char line[64];
    for (;;) {
        std::fputs(buttons.prompt, tty.get());
        std::fflush(tty.get());
        if (std::fgets(line, sizeof line, tty.get()) == nullptr) return 0;
        int key = std::tolower(static_cast<unsigned char>(line[0]));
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
