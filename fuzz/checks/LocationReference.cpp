// The slow reader and writer of the reference (LocationReference.h); the
// slow mover is in SlowMove.cpp.
#include "LocationReference.h"

#include <algorithm>
#include <limits>

namespace fuzzcheck {

namespace {

// Deeper than this many groups, a text is no location.
constexpr std::size_t kDeepest = 64;

bool startsWith(std::string_view s, std::size_t at, std::string_view word)
{
    return s.size() - at >= word.size() && s.substr(at, word.size()) == word;
}

bool digit(char c)
{
    return c >= '0' && c <= '9';
}

bool accessionLetter(char c)
{
    return digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == '_';
}

// Digits at `at` as a number above 0 that fits; moves `at` past them.
std::optional<Pos> digits(std::string_view s, std::size_t& at)
{
    Pos value = 0;
    bool any = false;
    bool fits = true;
    for (; at < s.size() && digit(s[at]); ++at) {
        any = true;
        const Pos d = static_cast<Pos>(s[at] - '0');
        if (value > (std::numeric_limits<Pos>::max() - d) / 10)
            fits = false;
        else
            value = value * 10 + d;
    }
    if (!any || !fits || value == 0)
        return std::nullopt;
    return value;
}

// One part: [accession:] then 467, <1..>888, 102.110 or 123^124.
std::optional<RefPart> simplePart(std::string_view s, std::size_t& at)
{
    RefPart p;
    std::size_t k = at;
    while (k < s.size() && accessionLetter(s[k]))
        ++k;
    if (k > at && k < s.size() && s[k] == ':') {
        p.remote = std::string(s.substr(at, k - at));
        at = k + 1;
    }
    if (at < s.size() && (s[at] == '<' || s[at] == '>'))
        p.firstMark = s[at++];
    const auto first = digits(s, at);
    if (!first)
        return std::nullopt;
    p.first = *first;
    if (startsWith(s, at, "..")) {
        at += 2;
        p.kind = RefPart::Kind::Range;
        if (at < s.size() && (s[at] == '<' || s[at] == '>'))
            p.lastMark = s[at++];
    } else if (startsWith(s, at, "^") || startsWith(s, at, ".")) {
        p.kind = s[at] == '^' ? RefPart::Kind::Site : RefPart::Kind::Within;
        ++at;
        if (p.firstMark)
            return std::nullopt;  // a site or a choice of letters has no partial end
    } else {
        p.kind = RefPart::Kind::Base;
        p.last = p.first;
        return p;
    }
    const auto last = digits(s, at);
    if (!last)
        return std::nullopt;
    p.last = *last;
    return p;
}

struct Group {
    char kind;  // 'c' complement, 'j' join, 'o' order
    std::vector<RefPart> parts;
    std::size_t items = 0;
};

std::string number(Pos n)
{
    return std::to_string(n);
}

std::string simpleText(const RefPart& p)
{
    std::string out = p.remote.empty() ? "" : p.remote + ":";
    if (p.firstMark)
        out += p.firstMark;
    out += number(p.first);
    switch (p.kind) {
    case RefPart::Kind::Base: return out;
    case RefPart::Kind::Range:
        out += "..";
        if (p.lastMark)
            out += p.lastMark;
        break;
    case RefPart::Kind::Site: out += "^"; break;
    case RefPart::Kind::Within: out += "."; break;
    }
    return out + number(p.last);
}

std::string strandText(const RefPart& p)
{
    return p.reverse ? "complement(" + simpleText(p) + ")" : simpleText(p);
}

}  // namespace

Pos RefLocation::Highest() const
{
    Pos high = 0;
    for (const RefPart& p : parts)
        if (p.Local())
            high = std::max({high, p.first, p.last});
    return high;
}

bool RefLocation::AnyBackwards() const
{
    return std::any_of(parts.begin(), parts.end(), [](const RefPart& p) { return p.Backwards(); });
}

std::optional<RefLocation> SlowReadLocation(std::string_view text)
{
    std::string s;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            s += c;
    RefLocation out;
    std::vector<Group> open;
    std::vector<RefPart> whole;
    std::size_t wholeItems = 0;
    bool opSet = false;
    bool wantItem = true;
    std::size_t at = 0;
    // A finished item (a part or a closed group) goes to the innermost open group.
    auto finish = [&](std::vector<RefPart> parts) {
        std::vector<RefPart>& into = open.empty() ? whole : open.back().parts;
        into.insert(into.end(), parts.begin(), parts.end());
        ++(open.empty() ? wholeItems : open.back().items);
        wantItem = false;
    };
    while (true) {
        if (wantItem) {
            if (open.size() > kDeepest)
                return std::nullopt;
            char kind = 0;
            if (startsWith(s, at, "complement("))
                kind = 'c', at += 11;
            else if (startsWith(s, at, "join("))
                kind = 'j', at += 5;
            else if (startsWith(s, at, "order("))
                kind = 'o', at += 6;
            if (kind) {
                // The operator is the first join or order met under nothing but complements.
                const bool underComplements =
                    std::all_of(open.begin(), open.end(), [](const Group& g) { return g.kind == 'c'; });
                if (kind != 'c' && !opSet && underComplements) {
                    out.op = kind == 'j' ? RefLocation::Op::Join : RefLocation::Op::Order;
                    opSet = true;
                }
                open.push_back(Group{kind, {}, 0});
                continue;
            }
            auto part = simplePart(s, at);
            if (!part)
                return std::nullopt;
            finish({std::move(*part)});
            continue;
        }
        if (at == s.size())
            break;
        if (s[at] == ',' && !open.empty() && open.back().kind != 'c') {
            ++at;
            wantItem = true;
            continue;
        }
        if (s[at] == ')' && !open.empty()) {
            ++at;
            Group g = std::move(open.back());
            open.pop_back();
            if (g.kind == 'c') {
                std::reverse(g.parts.begin(), g.parts.end());
                for (RefPart& p : g.parts)
                    p.reverse = !p.reverse;
            }
            finish(std::move(g.parts));
            continue;
        }
        return std::nullopt;
    }
    if (!open.empty() || wholeItems != 1)
        return std::nullopt;
    out.parts = std::move(whole);
    if (out.parts.size() < 2)
        out.op = RefLocation::Op::None;
    else if (out.op == RefLocation::Op::None)
        out.op = RefLocation::Op::Join;
    return out;
}

std::string SlowWriteLocation(const RefLocation& location)
{
    const auto& parts = location.parts;
    if (parts.empty())
        return {};
    if (parts.size() == 1)
        return strandText(parts[0]);
    const std::string op = location.op == RefLocation::Op::Order ? "order(" : "join(";
    std::string inside;
    if (std::all_of(parts.begin(), parts.end(), [](const RefPart& p) { return p.reverse; })) {
        for (std::size_t i = parts.size(); i-- > 0;)
            inside += simpleText(parts[i]) + (i > 0 ? "," : "");
        return "complement(" + op + inside + "))";
    }
    for (std::size_t i = 0; i < parts.size(); ++i)
        inside += (i > 0 ? "," : "") + strandText(parts[i]);
    return op + inside + ")";
}

std::string DescribePart(const RefPart& p)
{
    static const char* const kinds[] = {"base", "range", "site", "within"};
    std::string out = kinds[static_cast<int>(p.kind)];
    out += " " + (p.firstMark ? std::string(1, p.firstMark) : "") + number(p.first);
    out += " " + (p.lastMark ? std::string(1, p.lastMark) : "") + number(p.last);
    out += p.reverse ? " -" : " +";
    if (!p.remote.empty())
        out += " in " + p.remote;
    return out;
}

std::string DescribeLocation(const RefLocation& location)
{
    static const char* const ops[] = {"none", "join", "order"};
    std::string out = std::string(ops[static_cast<int>(location.op)]) + " [";
    for (std::size_t i = 0; i < location.parts.size(); ++i)
        out += (i > 0 ? "; " : "") + DescribePart(location.parts[i]);
    return out + "]";
}

}  // namespace fuzzcheck
