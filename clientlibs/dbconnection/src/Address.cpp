#include "qzdb/Address.h"

#include <cctype>
#include <vector>

namespace {

constexpr char kMask[] = "***";

struct Span {
    std::size_t begin;
    std::size_t end;
};

// Where the passwords of an address with a scheme ("postgresql://", or any other
// "scheme://" a user may give by mistake) are: after the first ':' of the user part (which
// ends at the first '@', before the host), and the values of password= parameters.
std::vector<Span> PasswordSpans(const std::string& address)
{
    std::vector<Span> spans;
    if (AddressScheme(address).empty()) return spans;
    const std::size_t start = address.find("://") + 3;
    const std::size_t authority = address.find_first_of("/?", start);
    const std::size_t at = address.find('@', start);
    if (at != std::string::npos && at < authority) {
        const std::size_t colon = address.find(':', start);
        if (colon < at) spans.push_back({colon + 1, at});
    }
    for (std::size_t query = address.find('?'); query != std::string::npos; query = address.find('&', query + 1)) {
        const std::size_t value = query + 1;
        if (address.compare(value, 9, "password=") != 0) continue;
        spans.push_back({value + 9, std::min(address.find('&', value), address.size())});
    }
    return spans;
}

std::string PercentDecoded(const std::string& text)
{
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            decoded += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

void ReplaceAll(std::string& text, const std::string& secret)
{
    if (secret.empty()) return;
    for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + sizeof(kMask) - 1))
        text.replace(at, secret.size(), kMask);
}

}  // namespace

std::string AddressScheme(const std::string& address)
{
    const std::size_t end = address.find("://");
    if (end == std::string::npos || end == 0 || !std::isalpha(static_cast<unsigned char>(address[0]))) return "";
    for (std::size_t i = 1; i < end; ++i) {
        const auto ch = static_cast<unsigned char>(address[i]);
        if (!std::isalnum(ch) && ch != '+' && ch != '-' && ch != '.') return "";
    }
    return address.substr(0, end);
}

std::string AddressForDisplay(const std::string& address)
{
    std::string shown = address;
    const std::vector<Span> spans = PasswordSpans(address);
    for (auto span = spans.rbegin(); span != spans.rend(); ++span)
        shown.replace(span->begin, span->end - span->begin, kMask);
    return shown;
}

std::string WithoutPassword(std::string text, const std::string& address)
{
    for (const Span& span : PasswordSpans(address)) {
        const std::string written = address.substr(span.begin, span.end - span.begin);
        ReplaceAll(text, written);
        ReplaceAll(text, PercentDecoded(written));
    }
    return text;
}
