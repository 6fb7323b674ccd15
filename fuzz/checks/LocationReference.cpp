// The slow reader and writer of the reference (LocationReference.h); the
// slow mover is in SlowMove.cpp.
#include "LocationReference.h"

#include <algorithm>
#include <limits>

namespace fuzzcheck {

namespace {

// Deeper than this many groups, a text is no location.
constexpr std::size_t kDeepest = 64;

// Compares only when enough bytes remain after `at`, so a word that would run past the end of the
// text counts as a mismatch rather than a shorter comparison.
bool startsWith(std::string_view s, std::size_t at, std::string_view word)
{
    return s.size() - at >= word.size() && s.substr(at, word.size()) == word;
}

bool digit(char c)
{
    return c >= '0' && c <= '9';
}

// The bytes an accession before ':' may hold, e.g. "AB123.1_x".
bool accessionLetter(char c)
{
    return digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == '_';
}

// Digits at `at` as a number above 0 that fits; moves `at` past them.
std::optional<Pos> digits(std::string_view s, std::size_t& at)
{
    // Builds the number one digit at a time: "467" gives 4, then 46, then 467.
    Pos value = 0;
    bool any = false;
    bool fits = true;
    for (; at < s.size() && digit(s[at]); ++at) {
        any = true;
        const Pos d = static_cast<Pos>(s[at] - '0');
        // The bound is checked before multiplying, so value * 10 + d never wraps. After a digit
        // fails to fit, the loop still consumes the rest of the run, so `at` lands past the whole
        // number and the number is refused.
        if (value > (std::numeric_limits<Pos>::max() - d) / 10)
            fits = false;
        else
            value = value * 10 + d;
    }
    // A run with no digits, a number too large for Pos, or a number equal to 0 is no position,
    // because letters are numbered from 1.
    if (!any || !fits || value == 0)
        return std::nullopt;
    return value;
}

// An end at `at`: a plain position with its mark, one-of(a,b,...) or (a.b).
bool end(std::string_view s, std::size_t& at, Pos& out, char& mark, RefPart::Form& form, bool firstEnd)
{
    // After each comma, the `++at` in the loop condition yields a position of at least 1, so it
    // only skips the comma. one-of(3,5,9) reads 3, 5 and 9, then stops at ')'.
    if (startsWith(s, at, "one-of(")) {
        at += 7;
        form.kind = 'o';
        do {
            const auto x = digits(s, at);
            if (!x)
                return false;
            form.positions.push_back(*x);
        } while (startsWith(s, at, ",") && ++at);
        if (!startsWith(s, at, ")"))
            return false;
        ++at;
    } else if (startsWith(s, at, "(") && at + 1 < s.size() && digit(s[at + 1])) {
        ++at;
        form.kind = 'w';
        const auto a = digits(s, at);
        if (!a || !startsWith(s, at, "."))
            return false;
        ++at;
        const auto b = digits(s, at);
        if (!b || !startsWith(s, at, ")"))
            return false;
        ++at;
        form.positions = {*a, *b};
    } else {
        // Only this branch sets a mark, so an end in an older form never carries '<' or '>'.
        if (at < s.size() && (s[at] == '<' || s[at] == '>'))
            mark = s[at++];
        const auto x = digits(s, at);
        if (!x)
            return false;
        out = *x;
        return true;
    }
    // An older form's end is its lowest position at a first end and its highest at a last end.
    // one-of(7,3,5) gives 3 as a first end and 7 as a last end. The form itself keeps every
    // position as written, for the writer. The list is never empty, because at least one number
    // was read.
    const auto [low, high] = std::minmax_element(form.positions.begin(), form.positions.end());
    out = firstEnd ? *low : *high;
    return true;
}

// One part: [accession:] then 467, <1..>888, 102.110, 123^124, with
// one-of() or (a.b) for a position of a base or an end of a range.
std::optional<RefPart> simplePart(std::string_view s, std::size_t& at)
{
    RefPart p;
    std::size_t k = at;
    // An accession is a run of accession letters followed directly by ':'. Without the colon, `at`
    // stays put, so "467" is read as a position.
    while (k < s.size() && accessionLetter(s[k]))
        ++k;
    if (k > at && k < s.size() && s[k] == ':') {
        p.remote = std::string(s.substr(at, k - at));
        at = k + 1;
    }
    if (!end(s, at, p.first, p.firstMark, p.firstForm, true))
        return std::nullopt;
    if (startsWith(s, at, "..")) {
        at += 2;
        p.kind = RefPart::Kind::Range;
        if (!end(s, at, p.last, p.lastMark, p.lastForm, false))
            return std::nullopt;
        return p;
    }
    // A lone older form is a base naming one of its letters. one-of(4,9) gives first 4 (from end)
    // and last 9.
    if (p.firstForm.kind) {
        p.kind = RefPart::Kind::Base;  // one of the letters named
        p.last = *std::max_element(p.firstForm.positions.begin(), p.firstForm.positions.end());
        return p;
    }
    // The ".." case has already returned above, so a '.' here stands alone. 123^124 gives a site
    // with first 123 and last 124; 102.110 gives a within.
    if (startsWith(s, at, "^") || startsWith(s, at, ".")) {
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

// gap(), gap(50) or gap(unk100) at `at`, kept as written.
std::optional<RefPart> gapPart(std::string_view s, std::size_t& at)
{
    // Starts four bytes on, past "gap(", which the caller has matched. The optional "unk" and any
    // digits are skipped, so gap(), gap(50), gap(unk100) and gap(unk) all pass.
    std::size_t k = at + 4;
    if (startsWith(s, k, "unk"))
        k += 3;
    while (k < s.size() && digit(s[k]))
        ++k;
    if (!startsWith(s, k, ")"))
        return std::nullopt;
    RefPart p;
    p.kind = RefPart::Kind::Gap;
    // Keeps the whole text from "gap(" through ")", so the writer reproduces it byte for byte.
    p.gap = std::string(s.substr(at, k + 1 - at));
    at = k + 1;
    return p;
}

// A group still open on the reader's stack. It holds the parts of every item finished inside it so
// far, and `items` counts those items.
struct Group {
    char kind;  // 'c' complement, 'j' join, 'o' order
    std::vector<RefPart> parts;
    std::size_t items = 0;
};

std::string number(Pos n)
{
    return std::to_string(n);
}

// Writes an end back in its read form. Kind 'o' with positions 3,5 gives "one-of(3,5)", kind 'w'
// with 102,110 gives "(102.110)", and a plain end with mark '<' at 1 gives "<1".
std::string endText(Pos at, char mark, const RefPart::Form& form)
{
    std::string out;
    for (std::size_t i = 0; i < form.positions.size(); ++i)
        out += (i > 0 ? (form.kind == 'o' ? "," : ".") : "") + number(form.positions[i]);
    if (form.kind == 'o')
        return "one-of(" + out + ")";
    if (form.kind == 'w')
        return "(" + out + ")";
    return (mark ? std::string(1, mark) : "") + number(at);
}

// A base writes only its first end, so an older base form prints as its form alone. A range joins
// its two ends with "..". A site or within adds '^' or '.' and then its plain last position.
std::string simpleText(const RefPart& p)
{
    if (p.kind == RefPart::Kind::Gap)
        return p.gap;
    std::string out = p.remote.empty() ? "" : p.remote + ":";
    out += endText(p.first, p.firstMark, p.firstForm);
    switch (p.kind) {
    case RefPart::Kind::Base:
    case RefPart::Kind::Gap: return out;
    case RefPart::Kind::Range: return out + ".." + endText(p.last, p.lastMark, p.lastForm);
    case RefPart::Kind::Site: out += "^"; break;
    case RefPart::Kind::Within: out += "."; break;
    }
    return out + number(p.last);
}

// A gap counts as strandless even when its reverse flag is set, so it is never wrapped in
// complement().
bool stranded(const RefPart& p)
{
    return p.reverse && p.kind != RefPart::Kind::Gap;
}

std::string strandText(const RefPart& p)
{
    return stranded(p) ? "complement(" + simpleText(p) + ")" : simpleText(p);
}

}  // namespace

// Only parts of this entry count, not parts with an accession or gaps. A location with none of
// them gives 0.
Pos RefLocation::Highest() const
{
    Pos high = 0;
    for (const RefPart& p : parts)
        if (p.Local())
            high = std::max({high, p.first, p.last});
    return high;
}

// Unlike Highest, this also counts older-form positions. A range (5.30)..10 has Highest 10 but
// Farthest 30.
Pos RefLocation::Farthest() const
{
    Pos high = 0;
    for (const RefPart& p : parts)
        if (p.Local())
            for (Pos x : p.Positions())
                high = std::max(high, x);
    return high;
}

// On a circular entry a backwards range runs over the origin, so it is not counted. A backwards
// site or within counts either way.
bool RefLocation::AnyBackwards(bool circular) const
{
    return std::any_of(parts.begin(), parts.end(), [circular](const RefPart& p) {
        return p.Backwards() && !(circular && p.kind == RefPart::Kind::Range);
    });
}

// The result may repeat values; a plain base gives its position twice.
std::vector<Pos> RefPart::Positions() const
{
    std::vector<Pos> all{first, last};
    all.insert(all.end(), firstForm.positions.begin(), firstForm.positions.end());
    all.insert(all.end(), lastForm.positions.begin(), lastForm.positions.end());
    return all;
}

std::optional<RefLocation> SlowReadLocation(std::string_view text)
{
    // Whitespace is stripped everywhere, even inside a number, so "12 3" reads as 123.
    std::string s;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            s += c;
    RefLocation out;
    std::vector<Group> open;
    std::vector<RefPart> whole;
    std::size_t wholeItems = 0;
    bool opSet = false;
    // The reader alternates between two states. It first wants an item (a group opening or a
    // part); after an item it wants ',', ')' or the end of the text.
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
            // Checked before each item, so items up to 64 open groups deep are read, and an item
            // with 65 groups open is refused.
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
                // In join(order(1..2,3..4),5..6) the outer join sets the operator, and the order
                // beneath it is ignored.
                if (kind != 'c' && !opSet && underComplements) {
                    out.op = kind == 'j' ? RefLocation::Op::Join : RefLocation::Op::Order;
                    opSet = true;
                }
                // The opening word and its '(' are consumed while the reader still wants an item,
                // so "join()" fails when ')' is read as a part.
                open.push_back(Group{kind, {}, 0});
                continue;
            }
            auto part = startsWith(s, at, "gap(") ? gapPart(s, at) : simplePart(s, at);
            if (!part)
                return std::nullopt;
            finish({std::move(*part)});
            continue;
        }
        if (at == s.size())
            break;
        // Commas separate items only inside join or order. complement() holds one item, so
        // complement(1..2,3..4) fails at the comma.
        if (s[at] == ',' && !open.empty() && open.back().kind != 'c') {
            ++at;
            wantItem = true;
            continue;
        }
        if (s[at] == ')' && !open.empty()) {
            ++at;
            Group g = std::move(open.back());
            open.pop_back();
            // complement(join(1..2,5..6)) yields 5..6 and then 1..2, both on the reverse strand. A
            // second complement flips each part back and restores the order.
            if (g.kind == 'c') {
                std::reverse(g.parts.begin(), g.parts.end());
                for (RefPart& p : g.parts)
                    p.reverse = p.kind != RefPart::Kind::Gap && !p.reverse;  // a gap has no strand
            }
            finish(std::move(g.parts));
            continue;
        }
        return std::nullopt;
    }
    // Exactly one top-level item is allowed, so "1..2,3..4" outside any group is refused.
    if (!open.empty() || wholeItems != 1)
        return std::nullopt;
    out.parts = std::move(whole);
    // join(1..2) holds one part and so gets no operator. Several parts left without an operator
    // are read as joined.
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
    // Only Order is written as order(); Join, and None with several parts, are written as join().
    const std::string op = location.op == RefLocation::Op::Order ? "order(" : "join(";
    std::string inside;
    // A gap, which has no strand, goes along with parts on the reverse strand.
    if (std::any_of(parts.begin(), parts.end(), stranded)
        && std::all_of(parts.begin(), parts.end(),
                       [](const RefPart& p) { return p.reverse || p.kind == RefPart::Kind::Gap; })) {
        for (std::size_t i = parts.size(); i-- > 0;)
            inside += simpleText(parts[i]) + (i > 0 ? "," : "");
        return "complement(" + op + inside + "))";
    }
    // Otherwise each part carries its own complement().
    for (std::size_t i = 0; i < parts.size(); ++i)
        inside += (i > 0 ? "," : "") + strandText(parts[i]);
    return op + inside + ")";
}

// The kinds table follows the enum's order, Base to Gap. Older forms are written through endText
// with a zero position and no mark, so only the form shows.
std::string DescribePart(const RefPart& p)
{
    static const char* const kinds[] = {"base", "range", "site", "within", "gap"};
    std::string out = kinds[static_cast<int>(p.kind)];
    if (p.kind == RefPart::Kind::Gap)
        return out + " " + p.gap + (p.reverse ? " -" : " +");
    out += " " + (p.firstMark ? std::string(1, p.firstMark) : "") + number(p.first);
    out += " " + (p.lastMark ? std::string(1, p.lastMark) : "") + number(p.last);
    out += p.reverse ? " -" : " +";
    if (!p.remote.empty())
        out += " in " + p.remote;
    for (const RefPart::Form* form : {&p.firstForm, &p.lastForm})
        if (form->kind)
            out += " " + endText(0, 0, *form);
    return out;
}

// The ops table follows the enum's order: None, Join, Order.
std::string DescribeLocation(const RefLocation& location)
{
    static const char* const ops[] = {"none", "join", "order"};
    std::string out = std::string(ops[static_cast<int>(location.op)]) + " [";
    for (std::size_t i = 0; i < location.parts.size(); ++i)
        out += (i > 0 ? "; " : "") + DescribePart(location.parts[i]);
    return out + "]";
}

}  // namespace fuzzcheck
