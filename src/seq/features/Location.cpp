#include "seq/features/Location.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

namespace seq::features {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr Position kLastPosition = std::numeric_limits<Position>::max();

// Deep enough for any real location; a deeper one is no location.
constexpr int kMaxDepth = 64;

// A recursive reader of the location grammar over a text without blanks.
class Parser {
public:
    explicit Parser(std::string_view text) : s_(text) {}

    bool Whole(Location& out)
    {
        if (!location(out.parts, out.op, 0))
            return false;
        return i_ == s_.size();
    }

private:
    bool eat(std::string_view word)
    {
        if (s_.compare(i_, word.size(), word) != 0)
            return false;
        i_ += word.size();
        return true;
    }

    bool number(Position& out)
    {
        const std::size_t start = i_;
        while (i_ < s_.size() && isDigit(s_[i_]))
            ++i_;
        if (i_ == start)
            return false;
        const auto [end, error] = std::from_chars(s_.data() + start, s_.data() + i_, out);
        return error == std::errc() && end == s_.data() + i_ && out > 0;
    }

    bool position(Position& out, char& mark)
    {
        mark = 0;
        if (i_ < s_.size() && (s_[i_] == '<' || s_[i_] == '>'))
            mark = s_[i_++];
        return number(out);
    }

    // A list of locations inside an operator's parentheses.
    bool list(std::vector<Part>& parts, Operator& op, int depth)
    {
        do {
            Operator inner = Operator::None;
            if (!location(parts, inner, depth + 1))
                return false;
        } while (eat(","));
        (void)op;
        return eat(")");
    }

    bool location(std::vector<Part>& parts, Operator& op, int depth)
    {
        if (depth > kMaxDepth)
            return false;
        if (eat("complement(")) {
            std::vector<Part> inner;
            Operator innerOp = Operator::None;
            if (!location(inner, innerOp, depth + 1) || !eat(")"))
                return false;
            if (op == Operator::None)
                op = innerOp;
            std::reverse(inner.begin(), inner.end());
            for (Part& p : inner) {
                p.reverse = !p.reverse;
                parts.push_back(std::move(p));
            }
            return true;
        }
        if (eat("join(")) {
            if (op == Operator::None)
                op = Operator::Join;
            return list(parts, op, depth);
        }
        if (eat("order(")) {
            if (op == Operator::None)
                op = Operator::Order;
            return list(parts, op, depth);
        }
        return part(parts);
    }

    bool part(std::vector<Part>& parts)
    {
        Part p;
        // An accession before ':' names another entry.
        std::size_t j = i_;
        while (j < s_.size() && s_[j] != ':' && s_[j] != ',' && s_[j] != '(' && s_[j] != ')')
            ++j;
        if (j < s_.size() && s_[j] == ':') {
            const std::string_view accession = s_.substr(i_, j - i_);
            if (accession.empty() || !std::all_of(accession.begin(), accession.end(), [](char c) {
                    return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == '_';
                }))
                return false;
            p.remote.assign(accession);
            i_ = j + 1;
        }
        if (!position(p.first, p.firstMark))
            return false;
        if (eat("..")) {
            p.kind = Part::Kind::Range;
            if (!position(p.last, p.lastMark))
                return false;
        } else if (eat("^")) {
            p.kind = Part::Kind::Between;
            if (p.firstMark || !number(p.last))
                return false;
        } else if (i_ < s_.size() && s_[i_] == '.') {
            ++i_;
            p.kind = Part::Kind::Within;
            if (p.firstMark || !number(p.last))
                return false;
        } else {
            p.kind = Part::Kind::Base;
            p.last = p.first;
        }
        parts.push_back(std::move(p));
        return true;
    }

    std::string_view s_;
    std::size_t i_ = 0;
};

// Forms the definition has left behind, which this reader keeps as written.
bool isOlderForm(std::string_view s)
{
    for (std::string_view word : {"one-of(", "replace(", "group(", "bond(", "gap("})
        if (s.find(word) != std::string_view::npos)
            return true;
    // (102.110) or (23.45)..600: a position written as a range in parentheses.
    for (std::size_t i = 0; i + 1 < s.size(); ++i)
        if (s[i] == '(' && isDigit(s[i + 1]) && (i == 0 || !std::isalpha(static_cast<unsigned char>(s[i - 1]))))
            return true;
    return false;
}

void appendNumber(std::string& out, Position n)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
    out.append(buffer, result.ptr);
}

void appendSimple(std::string& out, const Part& p)
{
    if (p.IsRemote()) {
        out += p.remote;
        out += ':';
    }
    if (p.firstMark)
        out += p.firstMark;
    appendNumber(out, p.first);
    switch (p.kind) {
    case Part::Kind::Base:
        return;
    case Part::Kind::Range:
        out += "..";
        if (p.lastMark)
            out += p.lastMark;
        break;
    case Part::Kind::Between:
        out += '^';
        break;
    case Part::Kind::Within:
        out += '.';
        break;
    }
    appendNumber(out, p.last);
}

char turned(char mark)
{
    return mark == '<' ? '>' : mark == '>' ? '<' : mark;
}

}  // namespace

Position Part::Length() const
{
    switch (kind) {
    case Kind::Base:
        return 1;
    case Kind::Between:
        return 0;
    default:
        return last >= first ? last - first + 1 : 0;
    }
}

bool Part::operator==(const Part& o) const
{
    return kind == o.kind && first == o.first && last == o.last && firstMark == o.firstMark
           && lastMark == o.lastMark && reverse == o.reverse && remote == o.remote;
}

Position Location::Lowest() const
{
    Position low = 0;
    for (const Part& p : parts)
        if (!p.IsRemote())
            low = low == 0 ? std::min(p.first, p.last) : std::min({low, p.first, p.last});
    return low;
}

Position Location::Highest() const
{
    Position high = 0;
    for (const Part& p : parts)
        if (!p.IsRemote())
            high = std::max({high, p.first, p.last});
    return high;
}

Position Location::Length() const
{
    Position sum = 0;
    for (const Part& p : parts)
        if (!p.IsRemote())
            sum += p.Length();
    return sum;
}

LocationRead ReadLocation(std::string_view text)
{
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
        if (!isSpace(c))
            compact += c;
    LocationRead read;
    Parser parser(compact);
    if (!compact.empty() && parser.Whole(read.location)) {
        read.status = LocationRead::Status::Ok;
        if (read.location.parts.size() < 2)
            read.location.op = Operator::None;
        else if (read.location.op == Operator::None)
            read.location.op = Operator::Join;
        return read;
    }
    read.location = {};
    read.status = isOlderForm(compact) ? LocationRead::Status::OlderForm : LocationRead::Status::Broken;
    return read;
}

std::string WriteLocation(const Location& location)
{
    std::string out;
    const auto& parts = location.parts;
    if (parts.empty())
        return out;
    if (parts.size() == 1) {
        if (parts[0].reverse)
            out += "complement(";
        appendSimple(out, parts[0]);
        if (parts[0].reverse)
            out += ')';
        return out;
    }
    const char* op = location.op == Operator::Order ? "order(" : "join(";
    const bool allReverse = std::all_of(parts.begin(), parts.end(), [](const Part& p) { return p.reverse; });
    if (allReverse) {
        out += "complement(";
        out += op;
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
            if (it != parts.rbegin())
                out += ',';
            appendSimple(out, *it);
        }
        out += "))";
        return out;
    }
    out += op;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += ',';
        if (parts[i].reverse)
            out += "complement(";
        appendSimple(out, parts[i]);
        if (parts[i].reverse)
            out += ')';
    }
    out += ')';
    return out;
}

Position Edit::LettersAfter() const
{
    switch (kind) {
    case Kind::Insert:
        return letters + count;
    case Kind::Remove:
        return letters >= count ? letters - count : 0;
    case Kind::Reverse:
        break;
    }
    return letters;
}

MapEffect MapLocation(Location& location, const Edit& edit)
{
    MapEffect effect;
    const Position p = edit.at;
    const Position k = edit.count;
    const Position n = edit.letters;
    auto& parts = location.parts;
    switch (edit.kind) {
    case Edit::Kind::Insert:
        if (k == 0)
            return effect;
        for (Part& part : parts) {
            if (part.IsRemote())
                continue;
            if (part.kind == Part::Kind::Between && part.last == part.first + 1 && part.first == p)
                continue;  // an insertion at a site leaves it before the new letters
            if ((part.kind == Part::Kind::Range || part.kind == Part::Kind::Within) && part.first <= p
                && p < part.last)
                effect.touched = true;
            // A part past the letters with no position that far to move to stays.
            if (std::max(part.first, part.last) > p && std::max(part.first, part.last) > kLastPosition - k)
                continue;
            if (part.first > p)
                part.first += k;
            if (part.last > p)
                part.last += k;
        }
        return effect;
    case Edit::Kind::Remove: {
        if (k == 0)
            return effect;
        const Position end = p + k;  // the last letter removed
        auto gone = [&](Position x) { return x > p && x <= end; };
        auto moved = [&](Position x) { return x > end ? x - k : x; };
        std::vector<Part> kept;
        kept.reserve(parts.size());
        for (Part& part : parts) {
            if (part.IsRemote()) {
                kept.push_back(std::move(part));
                continue;
            }
            if (part.kind == Part::Kind::Base || part.kind == Part::Kind::Between) {
                if (gone(part.first) || gone(part.last)) {
                    effect.cut = effect.touched = true;
                    continue;
                }
                part.first = moved(part.first);
                part.last = moved(part.last);
                kept.push_back(std::move(part));
                continue;
            }
            const Position a = part.first;
            const Position b = part.last;
            if (a > end || b <= p) {
                part.first = moved(a);
                part.last = moved(b);
                kept.push_back(std::move(part));
                continue;
            }
            effect.cut = effect.touched = true;
            if (a > p && b <= end)
                continue;  // every letter gone
            part.first = a <= p ? a : p + 1;
            part.last = b > end ? b - k : p;
            kept.push_back(std::move(part));
        }
        parts = std::move(kept);
        if (parts.size() < 2)
            location.op = Operator::None;
        return effect;
    }
    case Edit::Kind::Reverse:
        for (Part& part : parts) {
            // A part past the letters has no place on the other strand: it stays.
            if (part.IsRemote() || part.first > n || part.last > n)
                continue;
            const Position first = n + 1 - part.last;
            const Position last = n + 1 - part.first;
            const char firstMark = turned(part.lastMark);
            const char lastMark = turned(part.firstMark);
            part.first = first;
            part.last = last;
            if (part.kind == Part::Kind::Base) {
                part.firstMark = turned(part.firstMark);
            } else {
                part.firstMark = firstMark;
                part.lastMark = lastMark;
            }
            part.reverse = !part.reverse;
        }
        return effect;
    }
    return effect;
}

}  // namespace seq::features
