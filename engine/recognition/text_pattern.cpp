#include <algorithm>
#include <string>
#include <utility>

#include "host_profile.h"
#include "recognition/profile_text.h"
#include "sjis.h"

namespace kuravel {

namespace {

using profiletext::IsDigit;
using profiletext::OnlyBlanks;
using Kind = TextPattern::Element::Kind;
using Step = TextPattern::Step;
using Op = TextPattern::Step::Op;

bool varies(const TextPattern::Element& e) {
    return e.kind == Kind::kDigits || e.kind == Kind::kAny;
}

// The automaton of a text. {digits} is a digit and then a fork that prefers
// another digit; {any} a fork that prefers going on behind it to taking one
// more character.
std::vector<Step> automatonOf(const std::vector<TextPattern::Element>& elements) {
    std::vector<Step> steps;
    auto at = [&steps]() { return static_cast<std::uint32_t>(steps.size()); };
    for (const TextPattern::Element& e : elements) {
        const std::uint32_t i = at();
        switch (e.kind) {
            case Kind::kLiteral:
                for (char c : e.literal)
                    steps.push_back({Op::kByte, c, at() + 1, 0, false});
                break;
            case Kind::kDigit:
                steps.push_back({Op::kDigit, 0, i + 1, 0, false});
                break;
            case Kind::kDigits:
                steps.push_back({Op::kDigit, 0, i + 1, 0, false});
                steps.push_back({Op::kFork, 0, i + 2, i + 3, false});
                steps.push_back({Op::kDigit, 0, i + 1, 0, false});
                break;
            case Kind::kAny:
                steps.push_back({Op::kFork, 0, i + 3, i + 1, false});
                steps.push_back({Op::kAnyChar, 0, i, i + 2, false});
                steps.push_back({Op::kTrailByte, 0, i, 0, false});
                break;
        }
    }
    steps.push_back({Op::kMatch, 0, 0, 0, false});
    // The bytes behind which only blanks are left up to the match.
    std::string tail;
    for (std::size_t i = steps.size() - 1; i-- > 0 && steps[i].op == Op::kByte;) {
        tail.insert(tail.begin(), steps[i].byte);
        steps[i].blankTail = OnlyBlanks(tail);
    }
    return steps;
}

// The working lists of one match, kept for the next on the same thread.
struct Threads {
    std::vector<std::uint32_t> current;
    std::vector<std::uint32_t> following;
    std::vector<std::uint32_t> forks;
    std::vector<std::size_t> listedAt;  // position + 1 at which a step was listed last
};

}  // namespace

TextPattern::TextPattern(std::vector<Element> elements) : elements_(std::move(elements)) {
    fixed_ = std::none_of(elements_.begin(), elements_.end(), varies);
    if (!fixed_)
        steps_ = automatonOf(elements_);
    // The first bytes: those of the first element, and of the next ones as
    // long as an {any} in front may match nothing.
    for (const Element& e : elements_) {
        switch (e.kind) {
            case Element::Kind::kLiteral:
                firstBytes_[static_cast<unsigned char>(e.literal.front())] = true;
                return;
            case Element::Kind::kDigit:
            case Element::Kind::kDigits:
                for (char c = '0'; c <= '9'; ++c)
                    firstBytes_[static_cast<unsigned char>(c)] = true;
                return;
            case Element::Kind::kAny:
                firstBytes_.fill(true);
                return;
        }
    }
}

std::size_t TextPattern::matchAt(std::string_view line, std::size_t at, bool toEnd) const {
    if (at > line.size())
        return std::string_view::npos;
    return fixed_ ? matchFixed(line, at, toEnd) : run(line, at, toEnd);
}

// Literals and {digit} only: one way to match, element by element.
std::size_t TextPattern::matchFixed(std::string_view line, std::size_t at, bool toEnd) const {
    constexpr std::size_t npos = std::string_view::npos;
    for (std::size_t k = 0; k < elements_.size(); ++k) {
        const Element& e = elements_[k];
        if (e.kind == Kind::kDigit) {
            if (at >= line.size() || !IsDigit(line[at]))
                return npos;
            ++at;
            continue;
        }
        const std::string_view rest = line.substr(at);
        if (rest.starts_with(e.literal)) {
            at += e.literal.size();
            continue;
        }
        // The line ends inside the text: that is a match when what is left
        // of the text is blanks, which the reader has cut off.
        const std::string_view literal = e.literal;
        if (!literal.starts_with(rest) || !OnlyBlanks(literal.substr(rest.size())))
            return npos;
        for (std::size_t next = k + 1; next < elements_.size(); ++next) {
            if (elements_[next].kind != Kind::kLiteral || !OnlyBlanks(elements_[next].literal))
                return npos;
        }
        return line.size();
    }
    return !toEnd || at == line.size() ? at : npos;
}

// The automaton over the line, all its ways at once: the steps reached at a
// byte are listed in the order of preference, each once, and a match cuts
// off the ways listed behind it. So the match found is the one trying the
// preferred way first would find, in steps times bytes.
std::size_t TextPattern::run(std::string_view line, std::size_t at, bool toEnd) const {
    thread_local Threads t;
    t.listedAt.assign(steps_.size(), 0);
    auto list = [this](std::vector<std::uint32_t>& into, std::uint32_t step, std::size_t pos) {
        t.forks.push_back(step);
        while (!t.forks.empty()) {
            const std::uint32_t s = t.forks.back();
            t.forks.pop_back();
            if (t.listedAt[s] == pos + 1)
                continue;
            t.listedAt[s] = pos + 1;
            if (steps_[s].op == Op::kFork) {
                t.forks.push_back(steps_[s].alt);
                t.forks.push_back(steps_[s].next);
            } else {
                into.push_back(s);
            }
        }
    };
    const std::size_t n = line.size();
    std::size_t found = std::string_view::npos;
    t.current.clear();
    list(t.current, 0, at);
    for (std::size_t pos = at;; ++pos) {
        t.following.clear();
        for (const std::uint32_t s : t.current) {
            const Step& step = steps_[s];
            const bool more = pos < n;
            bool matched = false;
            switch (step.op) {
                case Op::kMatch:
                    matched = !toEnd || !more;
                    break;
                case Op::kByte:
                    if (more && line[pos] == step.byte)
                        list(t.following, step.next, pos + 1);
                    else
                        matched = !more && step.blankTail;
                    break;
                case Op::kDigit:
                    if (more && IsDigit(line[pos]))
                        list(t.following, step.next, pos + 1);
                    break;
                case Op::kAnyChar:
                    if (more) {
                        const bool lead =
                            IsLeadByte(static_cast<unsigned char>(line[pos])) && pos + 1 < n;
                        list(t.following, lead ? step.alt : step.next, pos + 1);
                    }
                    break;
                case Op::kTrailByte:
                    if (more)
                        list(t.following, step.next, pos + 1);
                    break;
                case Op::kFork:
                    break;  // never listed
            }
            if (matched) {
                found = pos;
                break;
            }
        }
        if (t.following.empty())
            return found;
        std::swap(t.current, t.following);
    }
}

}  // namespace kuravel
