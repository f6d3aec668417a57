/*
 * These functions turn help text into roff source line by line. RoffVerbatim wraps RoffParagraph's
 * output in no-fill and indent requests, so the same escaping applies to both.
 */
#include "qzcore/Roff.h"

#include <cctype>
#include <sstream>

namespace qzcore {

std::string RoffEscaped(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    // Only a line's first byte can start a request; the zero-width "\&" keeps a text like ".x" as
    // text.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

void RoffParagraph(std::ostream& out, const std::string& text)
{
    std::istringstream lines(text);
    // An empty help line becomes a paragraph request, so blank lines keep separating paragraphs.
    for (std::string line; std::getline(lines, line);) out << (line.empty() ? ".PP" : RoffEscaped(line)) << "\n";
}

void RoffVerbatim(std::ostream& out, const std::string& text)
{
    out << ".PP\n.nf\n.RS 4\n";
    RoffParagraph(out, text);
    out << ".RE\n.fi\n";
}

std::string RoffSentence(const std::string& summary)
{
    std::string sentence = summary;
    if (!sentence.empty()) sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
    return sentence + ".";
}

}  // namespace qzcore
