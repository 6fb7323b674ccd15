/*
 * Reads INSDC location texts into Location values, writes them back, and measures them.
 * ReadLocation strips blanks and runs a recursive-descent Parser that flattens nested join(),
 * order() and complement() into one list of Parts, reversing and flipping the parts under
 * complement(). A text the Parser cannot take is sorted by isOlderForm into an older form or a
 * broken one. WriteLocation rebuilds the text through appendSimple and appendEnd, and Lowest,
 * Highest and Length read the local parts only.
 */
#include "seq/features/Location.h"

#include <algorithm>
#include <cctype>
#include <charconv>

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

// Deep enough for any real location; a deeper one is no location.
constexpr int kMaxDepth = 64;

// A recursive reader of the location grammar over a text without blanks.
class Parser {
public:
    explicit Parser(std::string_view text) : s_(text) {}

    // Parses one location at depth 0, then demands that nothing is left over: "100..200x" reads a
    // range but fails here, because i_ stops before the x.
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
        // from_chars fails on a value beyond 64 bits. The check on `out` rejects position 0, since
        // positions count from 1.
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

    // An end: a position, `one-of(a,b,...)` or `(a.b)`. `out` is the lowest
    // of an older form's positions for a first end, the highest for a last.
    bool end(Position& out, char& mark, EndForm& form, bool firstEnd)
    {
        form = EndForm{};
        if (eat("one-of(")) {
            form.kind = EndForm::Kind::OneOf;
            do {
                Position n = 0;
                if (!number(n))
                    return false;
                form.positions.push_back(n);
            } while (eat(","));
            if (!eat(")"))
                return false;
        } else if (i_ + 1 < s_.size() && s_[i_] == '(' && isDigit(s_[i_ + 1])) {
            ++i_;
            form.kind = EndForm::Kind::Within;
            Position a = 0, b = 0;
            if (!number(a) || !eat(".") || !number(b) || !eat(")"))
                return false;
            form.positions = {a, b};
        } else {
            return position(out, mark);
        }
        mark = 0;
        // Older forms carry no mark. `positions` holds at least one value here, so
        // one-of(1888,1901) gives 1888 as a first end and 1901 as a last one.
        const auto [low, high] = std::minmax_element(form.positions.begin(), form.positions.end());
        out = firstEnd ? *low : *high;
        return true;
    }

    // A list of locations inside an operator's parentheses.
    bool list(std::vector<Part>& parts, int depth)
    {
        do {
            Operator inner = Operator::None;
            if (!location(parts, inner, depth + 1))
                return false;
        } while (eat(","));
        return eat(")");
    }

    bool location(std::vector<Part>& parts, Operator& op, int depth)
    {
        // Depth grows by one for each nested operator. Past kMaxDepth the text fails as a location
        // instead of recursing further.
        if (depth > kMaxDepth)
            return false;
        if (eat("complement(")) {
            std::vector<Part> inner;
            Operator innerOp = Operator::None;
            if (!location(inner, innerOp, depth + 1) || !eat(")"))
                return false;
            // complement() passes its inner operator up only when no outer one has claimed the
            // location, so complement(join(...)) counts as a join.
            if (op == Operator::None)
                op = innerOp;
            std::reverse(inner.begin(), inner.end());
            for (Part& p : inner) {
                // complement(join(71..81,91..100)) yields 91..100 then 71..81, both reversed. A
                // complement() nested inside another flips a part back to the forward strand.
                p.reverse = p.kind != Part::Kind::Gap && !p.reverse;  // a gap has no strand
                parts.push_back(std::move(p));
            }
            return true;
        }
        for (const auto& [word, kind] : {std::pair{"join(", Operator::Join}, std::pair{"order(", Operator::Order}})
            if (eat(word)) {
                // The outermost operator names the whole; inner ones flatten.
                if (op == Operator::None)
                    op = kind;
                return list(parts, depth);
            }
        if (eat("gap("))
            return gap(parts);
        return part(parts);
    }

    // gap(), gap(50) or gap(unk100), kept as written.
    bool gap(std::vector<Part>& parts)
    {
        // eat() has already consumed "gap(", four characters, so start points at the g. The kept
        // text therefore runs from "gap(" through ")".
        const std::size_t start = i_ - 4;
        eat("unk");
        while (i_ < s_.size() && isDigit(s_[i_]))
            ++i_;
        if (!eat(")"))
            return false;
        Part p;
        p.kind = Part::Kind::Gap;
        p.gap.assign(s_.substr(start, i_ - start));
        parts.push_back(std::move(p));
        return true;
    }

    bool part(std::vector<Part>& parts)
    {
        Part p;
        // An accession before ':' names another entry.
        std::size_t j = i_;
        // Scans up to the next delimiter. If a ':' comes first, the text before it is an
        // accession: J00194.1:100..202 gives remote "J00194.1".
        while (j < s_.size() && s_[j] != ':' && s_[j] != ',' && s_[j] != '(' && s_[j] != ')')
            ++j;
        if (j < s_.size() && s_[j] == ':') {
            const std::string_view accession = s_.substr(i_, j - i_);
            // An accession may hold only letters, digits, '.' and '_'. Any other character, or an
            // empty accession as in ":100", fails the whole location.
            if (accession.empty() || !std::all_of(accession.begin(), accession.end(), [](char c) {
                    return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == '_';
                }))
                return false;
            p.remote.assign(accession);
            i_ = j + 1;
        }
        if (!end(p.first, p.firstMark, p.firstForm, true))
            return false;
        if (eat("..")) {
            p.kind = Part::Kind::Range;
            if (!end(p.last, p.lastMark, p.lastForm, false))
                return false;
        } else if (!p.firstForm.Plain()) {
            p.kind = Part::Kind::Base;  // one letter of those named
            // A lone one-of() or (a.b) end is one base among those it names. first is already the
            // lowest and last becomes the highest, so one-of(5,9) spans 5 to 9.
            p.last = *std::max_element(p.firstForm.positions.begin(), p.firstForm.positions.end());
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
    // Any of these words anywhere marks an older form. The loop after this one also catches a '('
    // that is followed by a digit and not preceded by a letter, so "(102.110)" counts but the "("
    // of "join(1" does not.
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

void appendEnd(std::string& out, Position at, char mark, const EndForm& form)
{
    // Older forms are written from their stored positions, and `at` is ignored, so they come out
    // as they were read. A mark is written only for a plain end.
    if (form.kind == EndForm::Kind::OneOf) {
        out += "one-of(";
        for (std::size_t i = 0; i < form.positions.size(); ++i) {
            if (i > 0)
                out += ',';
            appendNumber(out, form.positions[i]);
        }
        out += ')';
        return;
    }
    if (form.kind == EndForm::Kind::Within && form.positions.size() == 2) {
        out += '(';
        appendNumber(out, form.positions[0]);
        out += '.';
        appendNumber(out, form.positions[1]);
        out += ')';
        return;
    }
    if (mark)
        out += mark;
    appendNumber(out, at);
}

void appendSimple(std::string& out, const Part& p)
{
    if (p.kind == Part::Kind::Gap) {
        out += p.gap;
        return;
    }
    if (p.IsRemote()) {
        out += p.remote;
        out += ':';
    }
    appendEnd(out, p.first, p.firstMark, p.firstForm);
    // Base stops after its one end. Range writes its last end with its form and mark. Between and
    // Within break out to append last as a bare number.
    switch (p.kind) {
    case Part::Kind::Base:
    case Part::Kind::Gap:
        return;
    case Part::Kind::Range:
        out += "..";
        appendEnd(out, p.last, p.lastMark, p.lastForm);
        return;
    case Part::Kind::Between:
        out += '^';
        break;
    case Part::Kind::Within:
        out += '.';
        break;
    }
    appendNumber(out, p.last);
}

}  // namespace

Position Part::Length(Position letters) const
{
    if (!IsLocal())
        return 0;
    switch (kind) {
    case Kind::Base:
        return 1;
    case Kind::Between:
    case Kind::Gap:
        return 0;
    default:
        // For a range over the origin, 238..50 in a 300-letter entry spans 63 + 50 = 113 letters.
        // With letters left at 0, only the 1..last stretch is counted, which gives 50.
        if (last >= first)
            return last - first + 1;
        // Over the origin: first..letters, then 1..last.
        return (letters >= first ? letters - first + 1 : 0) + last;
    }
}

bool Part::operator==(const Part& o) const
{
    return kind == o.kind && first == o.first && last == o.last && firstMark == o.firstMark
           && lastMark == o.lastMark && reverse == o.reverse && remote == o.remote && firstForm == o.firstForm
           && lastForm == o.lastForm && gap == o.gap;
}

Position Location::Lowest() const
{
    // 0 stands for none yet. Read positions are at least 1, so the first local part replaces it
    // and later parts can only lower it. A location made only of gaps and remote parts stays 0.
    Position low = 0;
    for (const Part& p : parts)
        if (p.IsLocal())
            low = low == 0 ? std::min(p.first, p.last) : std::min({low, p.first, p.last});
    return low;
}

Position Location::Highest() const
{
    Position high = 0;
    for (const Part& p : parts)
        if (p.IsLocal())
            high = std::max({high, p.first, p.last});
    return high;
}

Position Location::Length(Position letters) const
{
    Position sum = 0;
    for (const Part& p : parts)
        sum += p.Length(letters);
    return sum;
}

bool Location::Wraps() const
{
    return std::any_of(parts.begin(), parts.end(), [](const Part& p) { return p.Wraps(); });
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
        // A single part gets no operator, even one read from join(5..9). Several parts with no
        // operator set get Join. So on success op is None exactly when there are fewer than two
        // parts.
        if (read.location.parts.size() < 2)
            read.location.op = Operator::None;
        else if (read.location.op == Operator::None)
            read.location.op = Operator::Join;
        return read;
    }
    // A failed parse may have filled some parts before it stopped, so the location is cleared. The
    // status then only tells an older form from a broken text.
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
    // A gap has no strand: it is never written in complement().
    auto stranded = [](const Part& p) { return p.reverse && p.kind != Part::Kind::Gap; };
    if (parts.size() == 1) {
        if (stranded(parts[0]))
            out += "complement(";
        appendSimple(out, parts[0]);
        if (stranded(parts[0]))
            out += ')';
        return out;
    }
    const char* op = location.op == Operator::Order ? "order(" : "join(";
    // Needs at least one reversed non-gap part, and every part reversed or a gap. A location made
    // only of gaps fails the first test and is written in the mixed form.
    const bool allReverse = std::any_of(parts.begin(), parts.end(), stranded)
                            && std::all_of(parts.begin(), parts.end(),
                                           [](const Part& p) { return p.reverse || p.kind == Part::Kind::Gap; });
    if (allReverse) {
        out += "complement(";
        out += op;
        // Walking the parts backwards undoes the reversal the Parser made, so 91..100 then 71..81,
        // both reversed, prints complement(join(71..81,91..100)).
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
            if (it != parts.rbegin())
                out += ',';
            appendSimple(out, *it);
        }
        out += "))";
        return out;
    }
    out += op;
    // Mixed strands keep biological order, and each reversed part gets its own complement().
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += ',';
        if (stranded(parts[i]))
            out += "complement(";
        appendSimple(out, parts[i]);
        if (stranded(parts[i]))
            out += ')';
    }
    out += ')';
    return out;
}

}  // namespace seq::features
