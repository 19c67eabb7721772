#include "help_text.h"

#include <array>
#include <cctype>
#include <charconv>
#include <utility>
#include <vector>

namespace kuravel::win32ui {

namespace {

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The element's name of a tag's inside ("h2 id=x", "/p"): "h2", "/p".
std::string tagName(std::string_view inside) {
    const std::size_t end = inside.find_first_of(" \t\r\n/", inside.starts_with('/') ? 1 : 0);
    return lowered(inside.substr(0, end));
}

void appendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x110000) {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A character reference's text ("amp", "#12354", "#x3042"), or nothing.
bool appendReference(std::string& out, std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kNamed = {
        {{"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}}};
    for (const auto& [entity, text] : kNamed) {
        if (name == entity) {
            out += text;
            return true;
        }
    }
    if (name.size() < 2 || name[0] != '#')
        return false;
    const bool hex = name[1] == 'x' || name[1] == 'X';
    std::string_view digits = name.substr(hex ? 2 : 1);
    unsigned code = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
    if (error != std::errc() || end != digits.data() + digits.size())
        return false;
    appendUtf8(out, code);
    return true;
}

class TextBuilder {
  public:
    void text(std::string_view piece) {
        for (char c : piece) {
            // White space of the source is one blank within a line.
            if (c == '\r' || c == '\n' || c == '\t' || c == ' ') {
                if (!line_.empty() && line_.back() != ' ')
                    line_ += ' ';
                continue;
            }
            line_ += c;
        }
    }
    void raw(std::string_view piece) { line_ += piece; }
    void endLine() {
        while (!line_.empty() && line_.back() == ' ')
            line_.pop_back();
        if (!line_.empty())
            body_ += line_ + "\r\n";
        line_.clear();
    }
    void blankLine() {
        endLine();
        if (!body_.empty() && !body_.ends_with("\r\n\r\n"))
            body_ += "\r\n";
    }
    std::string finish() {
        endLine();
        while (body_.ends_with("\r\n\r\n"))
            body_.resize(body_.size() - 2);
        return std::move(body_);
    }

  private:
    std::string line_;
    std::string body_;
};

}  // namespace

HelpText PlainHelpText(std::string_view html) {
    HelpText help;
    TextBuilder out;
    std::string* capture = nullptr;  // the title while inside <title>
    bool skipping = false;           // inside <head>'s other parts, <style>, <script>
    // Each open list: 0 for a list of marks, else the number of the next item.
    std::vector<int> lists;
    std::size_t at = 0;
    while (at < html.size()) {
        const char c = html[at];
        if (c == '<') {
            const std::size_t close = html.find('>', at);
            if (close == std::string_view::npos)
                break;
            const std::string name = tagName(html.substr(at + 1, close - at - 1));
            at = close + 1;
            if (name == "title") {
                capture = &help.title;
            } else if (name == "/title") {
                capture = nullptr;
            } else if (name == "style" || name == "script") {
                skipping = true;
            } else if (name == "/style" || name == "/script") {
                skipping = false;
            } else if (name == "h1" || name == "h2" || name == "h3" || name == "p" ||
                       name == "/h1" || name == "/h2" || name == "/h3" || name == "/p") {
                out.blankLine();
            } else if (name == "ul" || name == "ol") {
                out.endLine();
                lists.push_back(name == "ol" ? 1 : 0);
            } else if (name == "/ul" || name == "/ol") {
                out.endLine();
                if (!lists.empty())
                    lists.pop_back();
                if (lists.empty())
                    out.blankLine();
            } else if (name == "li") {
                out.endLine();
                const std::size_t depth = lists.empty() ? 0 : lists.size() - 1;
                std::string mark = "・";
                if (!lists.empty() && lists.back() > 0)
                    mark = std::to_string(lists.back()++) + ". ";
                out.raw(std::string(2 * depth, ' ') + mark);
            } else if (name == "br" || name == "/li" || name == "tr") {
                out.endLine();
            }
            continue;
        }
        std::size_t next = html.find_first_of("<&", at + 1);
        if (next == std::string_view::npos)
            next = html.size();
        std::string piece;
        if (c == '&') {
            const std::size_t semicolon = html.find(';', at);
            if (semicolon != std::string_view::npos && semicolon < at + 12 &&
                appendReference(piece, html.substr(at + 1, semicolon - at - 1))) {
                next = semicolon + 1;
            } else {
                piece = "&";
                next = at + 1;
            }
        } else {
            piece = std::string(html.substr(at, next - at));
        }
        at = next;
        if (capture != nullptr)
            *capture += piece;
        else if (!skipping)
            out.text(piece);
    }
    help.body = out.finish();
    return help;
}

}  // namespace kuravel::win32ui
